#pragma once
// Drives the player's unit through a private state machine whose states get this controller
// and a child injector from the controller's own child context. While the unit is alive its
// one state, PlayerLiveState, walks it after the joystick and catches for a seeker.

#include <glm/vec2.hpp>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/StateManager.h"
#include "gameplay/units/PlayerState.h"
#include "meta/SkinData.h"

namespace engine {
class Collider;
}
namespace Game {
class UnitView;
}

namespace Game::Player {

class PlayerController {
    HS_INJECTABLE;

public:
    PlayerController(Injection::Context* context, UnitView* view);
    virtual ~PlayerController() = default;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    UnitView* View() const { return _view; }
    glm::vec2 Position() const;
    bool IsDied() const;

    // Puts the unit in play as a hider (true) or the seeker (false).
    void Live(bool isVictim);
    // The unit has been caught: its state ends and it takes the caught pose.
    void Kill();
    // Ends the current state; the view is left as it is.
    void Dispose();
    void OnChangeSkin(const SkinItem& skinItem);
    void UpdateSkin() {}
    // The hider the unit's vision sees now (only a seeker sees any).
    engine::Collider* RaycastVictim() const;

    Game::Core::StateManager<States::PlayerState>& StateMachine() { return _playerStateManager; }
    Injection::Context& ChildContext() { return *_childContext; }

    // Nothing sets or reads it.
    bool isGameStarted = false;

private:
    Game::Config::GameConfig* _config = nullptr;
    ::SkinData* _skinData = nullptr;
    UnitView* _view;
    std::unique_ptr<Injection::Context> _childContext;
    std::shared_ptr<Injection::Injector> _childInjector;
    Game::Core::StateManager<States::PlayerState> _playerStateManager;
};

}  // namespace Game::Player

HS_INJECT_FIELDS(Game::Player::PlayerController, void, _config, _skinData)
