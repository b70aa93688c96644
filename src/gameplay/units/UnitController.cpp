/*
 * Puts a unit in play and takes it out by combining changes to its view and navigation agent with
 * the derived controller's StartLive and EndLive.
 */
#include "gameplay/units/UnitController.h"

#include "engine/nav/NavMeshAgent.h"
#include "gameplay/core/GameView.h"
#include "gameplay/units/UnitView.h"

namespace Game {

UnitController::UnitController(Injection::Context* context, UnitView* view) : _view(view) {
    _childContext = std::make_unique<Injection::Context>(*context);
    _childInjector = std::make_shared<Injection::Injector>(_childContext.get());
    _view->SetOutline(&context->Get<::GameView>()->OutlineMaterials);
}

glm::vec2 UnitController::Position() const { return _view->Position(); }

void UnitController::Live(bool isVictim) {
    if (engine::NavMeshAgent* agent = _view->MeshAgent) {
        SetUpAgent(*agent);
        agent->SetAvoidancePriority(kLivePriority);
    }
    _view->SetIsVictim(isVictim);
    _view->SetIsVissible(true);
    _view->Idle();
    StartLive();
}

void UnitController::Kill() {
    // Ending the state comes before the caught pose: PlayerLiveState calls Idle or Walk on its
    // ticks and would write over it.
    EndLive();
    if (_view->MeshAgent) _view->MeshAgent->SetAvoidancePriority(kCaughtPriority);
    _view->Die();
}

void UnitController::Dispose() { EndLive(); }

engine::Collider* UnitController::GetSeenVictim() const { return _view->GetSeenVictim(); }

}  // namespace Game
