#pragma once
// The gameplay camera rig: keeps the camera at the authored offset from one followed object,
// smooths its motion, keeps it inside a sphere around the origin, and zooms by tweening the
// main camera's field of view.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game {

class CameraFollower : public engine::Component {
public:
    // The game camera rig's authored values: the offset from the followed character (its place
    // when built), the downward pitch and field of view in degrees, the smoothing per frame and
    // the duration of a zoom with factor 1 in seconds. The pitch is a little flatter than the
    // line to the character, so the followed character stands below the middle of the portrait
    // screen: more of the way ahead shows, and the countdown above it stays clear of it. The
    // field of view matches the play zoom of the "config" resource.
    static constexpr glm::vec3 kRigPosition{0.0f, 16.0f, -9.5f};
    static constexpr float kRigPitch = 54.0f;
    static constexpr float kRigFieldOfView = 46.0f;
    static constexpr float kRigLerpFactor = 0.12f;
    static constexpr float kRigZoomDuration = 1.0f;

    // Builds the game camera rig, the main camera with its follower and its wall fader, in the
    // active scene: the one rig of the gameplay scene, the hunt demo, tests and benchmarks.
    static CameraFollower* BuildRig();

    engine::Ref<engine::GameObject> player;
    float lerpFactor = 0.1f;
    float Radius = 50.0f;
    float ZoomDuration = 1.0f;
    glm::vec3 difference{0.0f};
    glm::vec3 startPos{0.0f};

    void Awake() override;
    void LateUpdate() override;

    // The main camera's vertical field of view in degrees.
    float Zoom() const;
    void SetZoom(float zoom);

    void ResetToDefaultPosition();
    // Follows the target from the rig's authored offset; no target stops following.
    void SetTarget(engine::GameObject* target);
    // Tweens the zoom over ZoomDuration x duration; a duration of about 0 also sets it at once.
    void ZoomTo(float zoom, float duration);

private:
    glm::vec3 _clampedPosition{0.0f};
    engine::Transform* _transform = nullptr;
    glm::vec3 _defaultPosition{0.0f};
};

}  // namespace Game
