/*
 * Puts an AI unit in and out of play. The constructor builds a private context and injector for
 * the state machine; Live then prepares agent and view before entering the live state, while Kill
 * and Dispose end it.
 */
#include "gameplay/units/EnemyController.h"

#include "engine/nav/NavMeshAgent.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameView.h"
#include "gameplay/units/EnemyLiveState.h"
#include "gameplay/units/UnitView.h"

namespace Game::Enemy {

EnemyController::EnemyController(UnitView* view, Injection::Context* context) : _view(view) {
    _childContext = std::make_unique<Injection::Context>(*context);
    _childInjector = std::make_shared<Injection::Injector>(_childContext.get());
    // The controller and the injector are installed before the state manager is injected, so both
    // can be resolved from the child context.
    _childContext->Install({Injection::Context::Item::Borrow(this), _childInjector});
    _childInjector->Inject(&_enemyStateManager);
    _view->SetOutline(&context->Get<::GameView>()->OutlineMaterials);
}

glm::vec2 EnemyController::Position() const { return _view->Position(); }

void EnemyController::SetPosition(const glm::vec2& position) { _view->SetPosition(position); }

float EnemyController::RotationSpeed() const {
    // _config is an injected field, so the controller must be injected before Live, which calls
    // this.
    return _config->GetValue(Game::Config::GameParam::UnitRotateSpeed);
}

void EnemyController::Live(bool isVictim) {
    if (engine::NavMeshAgent* agent = _view->MeshAgent) {
        agent->SetSpeed(5.5f);
        agent->SetAngularSpeed(RotationSpeed());
        agent->SetAcceleration(10000.0f);
        agent->SetAvoidancePriority(50);
    }
    _view->SetIsVictim(isVictim);
    _view->SetIsVissible(true);
    _view->Idle();
    _enemyStateManager.SwitchToState(std::make_shared<States::EnemyLiveState>());
}

void EnemyController::Kill() {
    // The live state ends before the caught pose is set, so it no longer drives the unit.
    _enemyStateManager.Dispose();
    if (_view->MeshAgent) _view->MeshAgent->SetAvoidancePriority(60);
    _view->Die();
}

void EnemyController::Dispose() { _enemyStateManager.Dispose(); }

engine::Collider* EnemyController::GetSeenVictim() const { return _view->GetSeenVictim(); }

}  // namespace Game::Enemy
