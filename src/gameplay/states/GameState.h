#pragma once
// Base of the gameplay scene's states.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/State.h"

namespace Game::States {

class GameState : public Game::Core::State {};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameState, void)
