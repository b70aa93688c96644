#pragma once
// Base of the player unit's states.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/State.h"

namespace Game::Player::States {

class PlayerState : public Game::Core::State {};

}  // namespace Game::Player::States

HS_INJECT_FIELDS(Game::Player::States::PlayerState, void)
