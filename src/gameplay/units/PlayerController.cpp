/*
 * Builds the injection scope for the player's states and switches the unit between living and
 * caught. Live prepares the view and then enters PlayerLiveState; Kill and Dispose both end that
 * state, but only Kill touches the view. The remaining calls pass straight through to the view.
 */
#include "gameplay/units/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameView.h"
#include "gameplay/units/PlayerLiveState.h"
#include "gameplay/units/UnitView.h"
#include "meta/SkinData.h"

namespace Game::Player {

PlayerController::PlayerController(Injection::Context* context, UnitView* view) : _view(view) {
    _childContext = std::make_unique<Injection::Context>(*context);
    _childInjector = std::make_shared<Injection::Injector>(_childContext.get());
    // The child context must hold this controller and the injector before the state manager is
    // injected below, since its states ask for both.
    _childContext->Install({Injection::Context::Item::Borrow(this), _childInjector});
    _childInjector->Inject(&_playerStateManager);
    _view->gameObject()->SetName("Player");
    _view->SetOutline(&context->Get<::GameView>()->OutlineMaterials);
}

glm::vec2 PlayerController::Position() const { return _view->Position(); }

bool PlayerController::IsDied() const { return _view->IsDied(); }

void PlayerController::Live(bool isVictim) {
    if (_view->MeshAgent) _view->MeshAgent->SetAvoidancePriority(50);
    _view->SetIsVictim(isVictim);
    _view->SetIsVissible(true);
    _view->Idle();
    _playerStateManager.SwitchToState(std::make_shared<States::PlayerLiveState>());
}

void PlayerController::Kill() {
    if (_view->MeshAgent) _view->MeshAgent->SetAvoidancePriority(60);
    // The state ends before the pose is set, so its tick handler can't put the unit back to idle
    // or walking afterwards.
    _playerStateManager.Dispose();
    _view->Die();
}

void PlayerController::Dispose() { _playerStateManager.Dispose(); }

void PlayerController::OnChangeSkin(const SkinItem& skinItem) { _view->SetSkin(skinItem); }

engine::Collider* PlayerController::RaycastVictim() const { return _view->GetSeenVictim(); }

}  // namespace Game::Player
