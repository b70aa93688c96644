#include "gameplay/level/CameraFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "gameplay/level/WallFader.h"

namespace Game {

CameraFollower* CameraFollower::BuildRig() {
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->SetTag("MainCamera");
    rig->transform()->SetPosition(kRigPosition);
    rig->transform()->SetEulerAngles({kRigPitch, 0.0f, 0.0f});
    rig->AddComponent<engine::Camera>()->SetFieldOfView(kRigFieldOfView);
    auto* follower = rig->AddComponent<CameraFollower>();
    follower->lerpFactor = kRigLerpFactor;
    follower->ZoomDuration = kRigZoomDuration;
    rig->AddComponent<WallFader>();
    return follower;
}

void CameraFollower::Awake() {
    _defaultPosition = transform()->position();
    // Stays still until it is given something to follow.
    SetEnabled(false);
}

float CameraFollower::Zoom() const {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->fieldOfView() : 0.0f;
}

void CameraFollower::SetZoom(float zoom) {
    if (engine::Camera* cam = engine::Camera::main()) cam->SetFieldOfView(zoom);
}

void CameraFollower::ResetToDefaultPosition() { transform()->SetPosition(_defaultPosition); }

void CameraFollower::SetTarget(engine::GameObject* target) {
    SetEnabled(target != nullptr);
    if (!target) return;
    transform()->SetPosition(_defaultPosition);
    player.Reset(target);
    _transform = transform();
    _clampedPosition = _transform->position();
    const glm::vec3 targetPos = target->transform()->position();
    startPos = _defaultPosition + targetPos;
    _transform->SetPosition(startPos);
    difference = targetPos - startPos;
}

void CameraFollower::ZoomTo(float zoom, float duration) {
    engine::Tween::Kill(this);
    engine::Tween::To([this] { return Zoom(); }, [this](float v) { SetZoom(v); }, zoom,
                      ZoomDuration * duration)
        .SetTarget(this)
        .SetLink(gameObject());
    if (std::fabs(duration) < 1e-5f) SetZoom(zoom);
}

void CameraFollower::LateUpdate() {
    engine::GameObject* followed = player.get();
    if (!followed || !_transform) return;
    const glm::vec3 goal = followed->transform()->position() - difference;
    const float t = std::clamp(lerpFactor, 0.0f, 1.0f);
    // A share of the way to the goal (per frame: faster at higher frame rates)...
    glm::vec3 camera = _transform->position();
    camera += (goal - camera) * t;
    // ...and never outside the sphere round the origin. Pulling back by only a share of
    // the overshoot would let a camera chasing a far target drift out for good, so the
    // position is held on the sphere itself.
    _clampedPosition = camera;
    const float length = glm::length(camera);
    if (length > Radius && length > 0.0f) _clampedPosition = camera * (Radius / length);
    _transform->SetPosition(_clampedPosition);
}

}  // namespace Game
