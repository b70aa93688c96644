#include "gameplay/units/PlayerLiveState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"

namespace Game::Player::States {

namespace {

constexpr float kRadToDeg = 57.29578f;

// The signed shortest turn from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target) {
    // fmod keeps the sign of its first argument, so the result may be negative and is first
    // brought into 0 to 360. From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then
    // -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

PlayerLiveState::Step PlayerLiveState::Steer(float heading, float h, float v, float angleLerpFactor, float speed,
                                             float frameTime) {
    // |d| of forward * v + right * h: forward and right are unit length and at right angles.
    const float length2 = h * h + v * v;
    const float length = std::sqrt(length2);
    // The horizontal axis goes first, so angles are measured from forward towards the right: stick
    // up gives 0, stick right gives 90.
    const float target = std::atan2(h, v) * kRadToDeg;
    const float difference = DeltaAngle(heading, target);
    const float penalty = std::clamp(std::fabs(difference) / 90.0f, 0.0f, 1.0f);
    // The cap at 1 stops a long frame from turning past the target.
    const float t = std::clamp(angleLerpFactor * frameTime * length2, 0.0f, 1.0f);
    // The penalty uses the difference before this frame's turn. Heading 0, stick (0.5, 0.5),
    // factor 10, speed 4.2 and a 0.02 s frame give target 45, penalty 0.5 and t 0.1, so the
    // heading becomes 4.5 and the advance about 0.03. The heading is not wrapped; DeltaAngle copes
    // with that next frame.
    return {heading + difference * t, (1.0f - penalty) * speed * length * frameTime};
}

void PlayerLiveState::Initialize() {
    _joystick = _view ? _view->Joystick : nullptr;
    _transform = _playerController->View()->transform();
    _timer->TICK += engine::Delegate<void()>(this, &PlayerLiveState::TimerOnTICK);
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnRewardSpeed += engine::Delegate<void()>(this, &PlayerLiveState::OnRewardSpeed);
}

void PlayerLiveState::Dispose() {
    _timer->TICK -= engine::Delegate<void()>(this, &PlayerLiveState::TimerOnTICK);
    if (AdsManager* ads = AdsManager::Instance())
        ads->OnRewardSpeed -= engine::Delegate<void()>(this, &PlayerLiveState::OnRewardSpeed);
}

void PlayerLiveState::OnRewardSpeed() { playerSpeed = kRewardSpeed; }

void PlayerLiveState::TimerOnTICK() {
    UnitView* view = _playerController->View();
    // A seeker catches every hider its vision sees (a hider sees nobody).
    if (engine::Collider* seen = _playerController->RaycastVictim())
        if (auto* victim = seen->gameObject()->GetComponent<UnitView>()) _gameManager->Kill(victim);
    if (!_joystick) throw std::logic_error("PlayerLiveState: the game HUD has no joystick");
    if (!_joystick->touched()) {
        view->Idle();
        return;
    }
    view->Walk();
    const float frameTime = _timer->DeltaTime();
    const Step step = Steer(view->Rotation(), _joystick->Horizontal(), _joystick->Vertical(),
                            _config->GetValue(Game::Config::GameParam::AngleLerpFactor), playerSpeed, frameTime);
    view->SetRotation(step.heading);
    // Straight along the new heading; the navigation agent only keeps the feet on the mesh
    // (it slides along walls instead of passing through them).
    const glm::vec3 forward = _transform->forward();
    const glm::vec3 delta = forward * step.advance;
    engine::NavMeshAgent* agent = view->MeshAgent;
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) {
        _transform->SetPosition(_transform->position() + delta);
        return;
    }
    const glm::vec3 before = _transform->position();
    agent->Move(delta);
    // Walked head-on into a wall beside a doorway: what the wall took of the step goes sideways,
    // towards the doorway, so a stick held a little off the opening still finds it.
    const glm::vec3 after = _transform->position();
    const float moved = glm::length(glm::vec2(after.x - before.x, after.z - before.z));
    if (step.advance > 0.0f && moved < kBlockedShare * step.advance) {
        glm::vec3 side;
        if (FindOpening(after, forward, side)) agent->Move(side * (step.advance - moved));
    }
}

bool PlayerLiveState::FindOpening(const glm::vec3& at, const glm::vec3& forward, glm::vec3& side) {
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    // The feet stand on the mesh's edge: rays along it start a little way back from it.
    const glm::vec3 from = at - forward * kOpeningBackOff;
    bool open[2] = {true, true};  // a side stays open until a wall is met along it
    engine::NavMeshHit hit;
    for (float offset = kOpeningProbe; offset <= kOpeningReach + 1e-4f; offset += kOpeningProbe) {
        for (int s = 0; s < 2; ++s) {
            if (!open[s]) continue;
            const glm::vec3 along = right * (s == 0 ? offset : -offset);
            const glm::vec3 p = from + along;
            if (engine::NavMesh::Raycast(from, p, hit)) {
                open[s] = false;
                continue;
            }
            if (!engine::NavMesh::Raycast(p, p + forward * (kOpeningDepth + kOpeningBackOff), hit)) {
                side = glm::normalize(along);
                return true;
            }
        }
    }
    return false;
}

}  // namespace Game::Player::States
