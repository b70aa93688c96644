/*
 * Ties a live AI unit's sight and hearing to two events, which Initialize subscribes to and
 * Dispose releases with matching delegates. Post-tick turns the collider in view into a unit for
 * the game manager to kill; a sound only updates the controller's LastHearVictim, so that memory
 * is not held in this state.
 */
#include "gameplay/units/EnemyLiveState.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/UnitView.h"

namespace Game::Enemy::States {

namespace {
constexpr float kNothingHeard = 1e-5f;
}

void EnemyLiveState::Initialize() {
    _timer->POST_TICK += engine::Delegate<void()>(this, &EnemyLiveState::TimerOnPOST_TICK);
    _gameManager->UNIT_SOUND += engine::Delegate<void(glm::vec3)>(this, &EnemyLiveState::OnHearUnit);
}

void EnemyLiveState::Dispose() {
    _timer->POST_TICK -= engine::Delegate<void()>(this, &EnemyLiveState::TimerOnPOST_TICK);
    _gameManager->UNIT_SOUND -= engine::Delegate<void(glm::vec3)>(this, &EnemyLiveState::OnHearUnit);
}

void EnemyLiveState::TimerOnPOST_TICK() {
    engine::Collider* seen = _enemyController->GetSeenVictim();
    if (!seen) return;
    if (auto* victim = seen->gameObject()->GetComponent<UnitView>()) _gameManager->Kill(victim);
}

void EnemyLiveState::OnHearUnit(glm::vec3 position) {
    if (_enemyController->View()->IsVictim()) return;
    const glm::vec2 heard{position.x, position.z};
    glm::vec2& last = _enemyController->LastHearVictim;
    // A vector this close to zero stands for no noise yet, so the first one is stored at any
    // distance.
    if (glm::length(last) < kNothingHeard) {
        last = heard;
        return;
    }
    const glm::vec2 at = _enemyController->Position();
    // Both distances are taken from where the unit stands now, and a tie keeps the older noise.
    // Standing at (0,0) with (5,0) stored, a noise at (3,4) is also 5 away and is dropped.
    if (glm::distance(heard, at) < glm::distance(last, at)) last = heard;
}

}  // namespace Game::Enemy::States
