#pragma once
// A sprite in a rectangle: simple (stretched), sliced (nine-slice borders keep rounded corners)
// or filled (horizontal, vertical or radial fill amount, for bars, timers and switches).

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const SpritePtr& sprite() const { return _sprite; }
    void SetSprite(SpritePtr s) { _sprite = std::move(s); }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced images fill as well when `fillSliced` is set (rounded progress bars).
    bool fillSliced = false;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1.0f;  // scales nine-slice borders

    float fillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f < 0 ? 0 : (f > 1 ? 1 : f); }

    // Sizes the rectangle to the sprite's pixel size (in canvas units).
    void SetNativeSize();

    void Populate(UIMesh& mesh, const glm::vec4& rect, float pixelsPerUnit) override;

private:
    void Sliced(UIMesh& mesh, const glm::vec4& rect, Color c, float clipX1);
    void Radial(UIMesh& mesh, const glm::vec4& rect, Color c);
    SpritePtr _sprite;
    float _fill = 1.0f;
};

}  // namespace engine
