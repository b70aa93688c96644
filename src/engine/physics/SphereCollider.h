#pragma once
// Sphere-shaped collider; the radius is scaled by the object's largest scale component.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

}  // namespace engine
