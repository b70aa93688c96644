#pragma once
// A swinging door. A character crossing the door line pushes the panel round to its side;
// once the pusher has moved on, the door swings back about its rest angle with a decaying
// swing. Every push is reported (COLLISION), so the seekers can hear hiders bump doors.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
}  // namespace engine

namespace Game {

class DoorView : public engine::Component {
public:
    static constexpr float kColliderRadius = 0.8f;  // added to the door width in the keep-open test
    static constexpr float kMaxSwing = 90.0f;       // degrees either way

    // Raised on every physics step in which a character crosses the door line, with that
    // character's collider.
    engine::Event<engine::Collider*> COLLISION;

    // Set by the scene.
    engine::BoxCollider* _box = nullptr;
    float _angleOffset = 20.0f;  // degrees towards the pusher's side
    float _lerpFactor = 6.0f;    // radians per second: phase speed of the swing back
    float _speedFading = 0.97f;  // swing amplitude factor per physics step

    // -1 or +1: the side of the ground line start -> end on which `position` lies (on it: +1).
    static int DirectionPointByTheLine(const glm::vec3& position, const glm::vec3& start, const glm::vec3& end);

    // Deflection from rest in degrees, and the yaw now.
    float Swing() const { return _speed; }
    float StartAngle() const { return _startAngle; }
    float Yaw() const;
    engine::GameObject* LastPusher() const { return _lastDetectedCollisionTarget.get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    void SetYaw(float degrees);

    float _speed = 0.0f;       // degrees
    float _angle = 0.0f;       // radians, phase of the swing back
    float _startAngle = 0.0f;  // degrees, world yaw at rest
    engine::Ref<engine::GameObject> _lastDetectedCollisionTarget;
    int _layerMask = 0;
};

}  // namespace Game
