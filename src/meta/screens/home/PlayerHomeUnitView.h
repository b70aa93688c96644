#pragma once
// One character on the home stage (or in the skin reward popup): shows a fresh copy of a
// skin's model in the place of the model shown before.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class SkinItem;

class PlayerHomeUnitView : public engine::Component {
public:
    // Render layer of the home characters.
    static constexpr int kHomeLayer = 6;

    // The model shown now; the scene's placeholder fixes where models stand.
    engine::Ref<engine::GameObject> m_skinModel;

    void SetSkinView(const SkinItem& skinItem);
    // The skin shown now ("" before the first).
    const std::string& shownSkinID() const { return _shownSkinID; }

    // `action` on `transform`, then depth first in child order on every descendant.
    static void TraversTransform(engine::Transform* transform, const std::function<void(engine::Transform*)>& action);
    // Scale of a skin's model on the home stage.
    static float SkinScale(const std::string& skinID);

private:
    std::string _shownSkinID;
};
