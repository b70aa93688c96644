#pragma once
// Base of the AI units' states.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/State.h"

namespace Game::Enemy::States {

class EnemyState : public Game::Core::State {};

}  // namespace Game::Enemy::States

HS_INJECT_FIELDS(Game::Enemy::States::EnemyState, void)
