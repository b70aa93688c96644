#pragma once
// The gameplay scene's state machine.

#include "gameplay/core/framework/StateManager.h"
#include "gameplay/states/GameState.h"

namespace Game::States {

class GameStateManager : public Game::Core::StateManager<GameState> {};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameStateManager, Game::Core::StateManager<Game::States::GameState>)
