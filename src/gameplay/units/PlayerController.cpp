/*
 * Passes skin changes and the death query straight to the view, and gives each life its own
 * PlayerLiveState.
 */
#include "gameplay/units/PlayerController.h"

#include "engine/core/GameObject.h"
#include "gameplay/units/PlayerLiveState.h"
#include "gameplay/units/UnitView.h"

namespace Game::Player {

PlayerController::PlayerController(Injection::Context* context, UnitView* view)
    : UnitController(context, view) {
    RegisterSelf(this);
    // Comes after RegisterSelf, so the child context already holds this controller when the state
    // machine is filled.
    _childInjector->Inject(&_playerStateManager);
    _view->gameObject()->SetName("Player");
}

bool PlayerController::IsDied() const { return _view->IsDied(); }

void PlayerController::OnChangeSkin(const SkinItem& skinItem) { _view->SetSkin(skinItem); }

void PlayerController::StartLive() {
    _playerStateManager.SwitchToState(std::make_shared<States::PlayerLiveState>());
}

}  // namespace Game::Player
