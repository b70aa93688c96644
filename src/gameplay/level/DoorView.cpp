/*
 * Turns a door panel about the vertical axis in answer to character capsules. Each physics step
 * either sets the yaw from a capsule on the door line, holds it while the last pusher is still
 * near, or advances a fading cosine swing about the rest yaw. _speed carries the deflection from
 * the push into the swing, where it serves as the amplitude.
 */
#include "gameplay/level/DoorView.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/core/framework/LayerUtils.h"

namespace Game {

namespace {
// The shortest signed turn from `current` to `target`, in -180..180 degrees.
float DeltaAngle(float current, float target) {
    // The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 it is
    // -340, which becomes 20.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}
}  // namespace

int DoorView::DirectionPointByTheLine(const glm::vec3& position, const glm::vec3& start, const glm::vec3& end) {
    // The sign of a cross product in x and z, ignoring height. For a line from (0, 0) to (1, 0), a
    // point at z = 1 gives -1.
    const float d = (position.x - start.x) * (end.z - start.z) - (position.z - start.z) * (end.x - start.x);
    return d < 0.0f ? -1 : 1;
}

void DoorView::Awake() {
    if (!_box) _box = GetComponent<engine::BoxCollider>();
    // The yaw at this moment becomes the rest angle, so the door must already stand in its rest
    // pose.
    _startAngle = Yaw();
    _layerMask = Utils::LayerUtils::GetDoorsLayerMask();
}

float DoorView::Yaw() const {
    const glm::vec3 forward = transform()->forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

void DoorView::SetYaw(float degrees) {
    transform()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void DoorView::FixedUpdate() {
    if (!_box) return;
    const glm::vec3 c = _box->center();
    const glm::vec3 s = _box->size();
    const glm::vec3 L = transform()->TransformPoint({c.x - s.x * 0.5f, c.y, c.z});
    const glm::vec3 R = transform()->TransformPoint({c.x + s.x * 0.5f, c.y, c.z});

    engine::RaycastHit hit;
    bool found = false;
    // Only a character's capsule pushes: with none near the line, both casts would find nothing
    // that counts, so they are spared.
    if (engine::Physics::MayTouchLine(L, R, engine::ColliderShape::Capsule, _layerMask)) {
        found = engine::Physics::Linecast(L, R, hit, _layerMask);
        // The reverse cast is a second chance, as a cast can miss a shape that its starting point
        // lies inside.
        if (!found) found = engine::Physics::Linecast(R, L, hit, _layerMask);
    }
    if (found && hit.collider && hit.collider->shape() == engine::ColliderShape::Capsule) {
        engine::GameObject* target = hit.collider->gameObject();
        _lastDetectedCollisionTarget.Reset(target);
        const glm::vec3 T = target->transform()->position();
        const float a = glm::degrees(std::atan2(T.z - L.z, T.x - L.x));
        const int side = DirectionPointByTheLine(T, L, R);
        // Yaw turns opposite to the x-to-z angle, hence -a. With rest 0, a = 30 and side -1, the
        // wanted yaw is -30 + 20 = -10, so _speed becomes 10 and the yaw -10.
        _speed = std::clamp(DeltaAngle(-a - static_cast<float>(side) * _angleOffset, _startAngle), -kMaxSwing,
                            kMaxSwing);
        SetYaw(_startAngle - _speed);
        _angle = 0.0f;
        COLLISION.Invoke(hit.collider);
        return;
    }
    if (engine::GameObject* pusher = _lastDetectedCollisionTarget.get()) {
        const glm::vec3 p = pusher->transform()->position();
        // Returning here freezes yaw, phase and amplitude. A door 1.2 wide holds while the pusher
        // is within 2.0 of L, height ignored.
        if (glm::distance(p, glm::vec3(L.x, p.y, L.z)) <= s.x + kColliderRadius) return;
    }
    _angle += _lerpFactor * engine::Time::fixedDeltaTime();
    SetYaw(_startAngle - std::cos(_angle) * _speed);
    // Fading is per step, not per second: at 0.97 the amplitude halves in about 23 steps.
    _speed *= _speedFading;
}

}  // namespace Game
