#pragma once
// Base of everything a canvas draws (Image, Text). A graphic fills its rectangle's geometry
// into the canvas's draw list in local units; the UI system transforms, tints and clips it.

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class RectTransform;
class Canvas;

// What a graphic writes its quads through: local units in, screen (or world) units out.
class UIMesh {
public:
    UIMesh(DrawList& list, const glm::mat4& matrix, float alpha, glm::ivec4 clip)
        : _list(list), _m(matrix), _alpha(alpha), _clip(clip) {}
    // nullptr means the shared UI atlas (glyphs and procedural sprites), so both batch together.
    void SetTexture(const Texture* t);
    // Corners counter-clockwise from the bottom left.
    void Quad(const glm::vec2 p[4], const glm::vec2 uv[4], Color c);
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec4 uvRect, Color c);
    void Triangle(const glm::vec2 p[3], const glm::vec2 uv[3], Color c);
    float alpha() const { return _alpha; }

private:
    glm::vec3 Map(glm::vec2 p) const { return glm::vec3(_m * glm::vec4(p, 0.0f, 1.0f)); }
    DrawList& _list;
    const glm::mat4& _m;
    float _alpha;
    glm::ivec4 _clip;
};

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // Fills geometry for `rect` (local x, y, w, h). `pixelsPerUnit` is the canvas's raster scale.
    virtual void Populate(UIMesh& mesh, const glm::vec4& rect, float pixelsPerUnit) = 0;

    // Multiplier set by selectables (pressed / disabled tints), eased towards its target.
    Color stateTint{1, 1, 1, 1};

protected:
    Color _color{1, 1, 1, 1};
};

}  // namespace engine
