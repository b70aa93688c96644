/*
 * Sets up one AI unit: the constructor wires the state machine to the child context, SetUpAgent
 * gives the navigation agent its speeds, and StartLive enters the first state.
 */
#include "gameplay/units/EnemyController.h"

#include "engine/nav/NavMeshAgent.h"
#include "gameplay/units/EnemyLiveState.h"
#include "gameplay/units/UnitView.h"

namespace Game::Enemy {

EnemyController::EnemyController(UnitView* view, Injection::Context* context)
    : UnitController(context, view) {
    RegisterSelf(this);
    // RegisterSelf comes first, so that the child context already knows this controller when the
    // state machine is wired to it.
    _childInjector->Inject(&_enemyStateManager);
}

void EnemyController::SetPosition(const glm::vec2& position) { _view->SetPosition(position); }

float EnemyController::RotationSpeed() const {
    return _config->GetValue(Game::Config::GameParam::UnitRotateSpeed);
}

void EnemyController::SetUpAgent(engine::NavMeshAgent& agent) {
    agent.SetSpeed(kSpeed);
    agent.SetAngularSpeed(RotationSpeed());
    agent.SetAcceleration(kAcceleration);
}

void EnemyController::StartLive() {
    _enemyStateManager.SwitchToState(std::make_shared<States::EnemyLiveState>());
}

}  // namespace Game::Enemy
