#pragma once
// Box-shaped collider: `size` is the full edge length on each local axis, scaled and turned
// with the object (a door's box swings with the door).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& size);

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
