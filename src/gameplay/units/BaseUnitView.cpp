/*
 * Translates between the 2D ground plane and the 3D transform: the vector's y is the world's z.
 */
#include "gameplay/units/BaseUnitView.h"

#include "engine/core/Transform.h"

namespace Game {

glm::vec2 BaseUnitView::Position() const {
    const glm::vec3 p = transform()->position();
    return {p.x, p.z};
}

void BaseUnitView::SetPosition(const glm::vec2& position) {
    // Height is reset to 0, so any earlier height is lost.
    transform()->SetPosition({position.x, 0.0f, position.y});
}

float BaseUnitView::Rotation() const { return transform()->localEulerAngles().y; }

void BaseUnitView::SetRotation(float degrees) { transform()->SetLocalEulerAngles({0.0f, degrees, 0.0f}); }

}  // namespace Game
