#pragma once
// Base of the gameplay scene's states.

#include "gameplay/core/Inject.h"
#include "gameplay/core/State.h"

namespace Game::States {

class GameState : public Game::Core::State {};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameState, void)
