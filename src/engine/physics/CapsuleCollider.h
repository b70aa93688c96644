#pragma once
// Capsule along the object's local up axis (a standing character): `height` is the full
// height including both caps and is never less than twice the radius.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return _radius; }
    float height() const { return _height; }
    void SetRadius(float radius);
    void SetHeight(float height);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace engine
