#pragma once
// Drives the player's unit through a private state machine whose states get this controller
// and a child injector from the controller's own child context. While the unit is alive its
// one state, PlayerLiveState, walks it after the HUD's joystick (the only input that steers
// it) and catches for a seeker.

#include "gameplay/core/framework/StateManager.h"
#include "gameplay/units/PlayerState.h"
#include "gameplay/units/UnitController.h"

namespace Game::Player {

class PlayerController : public Game::UnitController {
    HS_INJECTABLE;

public:
    PlayerController(Injection::Context* context, UnitView* view);

    bool IsDied() const;

    void OnChangeSkin(const SkinItem& skinItem);
    void UpdateSkin() {}
    // The hider the unit's vision sees now (only a seeker sees any).
    engine::Collider* RaycastVictim() const { return GetSeenVictim(); }

    Game::Core::StateManager<States::PlayerState>& StateMachine() { return _playerStateManager; }

    // Nothing sets or reads it.
    bool isGameStarted = false;

protected:
    void StartLive() override;
    void EndLive() override { _playerStateManager.Dispose(); }

private:
    Game::Core::StateManager<States::PlayerState> _playerStateManager;
};

}  // namespace Game::Player

HS_INJECT_FIELDS(Game::Player::PlayerController, Game::UnitController)
