#pragma once
// Drives one AI unit: configures its navigation agent and role and runs its private state
// machine, whose states get this controller from the controller's child context.

#include "gameplay/core/framework/StateManager.h"
#include "gameplay/units/EnemyState.h"
#include "gameplay/units/UnitController.h"

namespace Game::Enemy {

class EnemyController : public Game::UnitController {
    HS_INJECTABLE;

public:
    // The agent of an AI unit in play, units per second and per second squared: the unit
    // reaches its speed at once.
    static constexpr float kSpeed = 5.5f;
    static constexpr float kAcceleration = 10000.0f;

    EnemyController(UnitView* view, Injection::Context* context);

    void SetPosition(const glm::vec2& position);
    // The agent's turning speed, degrees per second: the parameter UnitRotateSpeed.
    float RotationSpeed() const;

    Game::Core::StateManager<States::EnemyState>& StateMachine() { return _enemyStateManager; }

    // The noise this unit will investigate, (x, z); (0, 0) is nothing heard.
    glm::vec2 LastHearVictim{0.0f};

protected:
    // Speed, turning speed and acceleration of an AI unit.
    void SetUpAgent(engine::NavMeshAgent& agent) override;
    void StartLive() override;
    void EndLive() override { _enemyStateManager.Dispose(); }

private:
    Game::Core::StateManager<States::EnemyState> _enemyStateManager;
};

}  // namespace Game::Enemy

HS_INJECT_FIELDS(Game::Enemy::EnemyController, Game::UnitController)
