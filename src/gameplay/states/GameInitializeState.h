#pragma once
// First state of the gameplay scene: registers the parameter table and moves on to loading.

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/GameStateManager.h"

namespace Game::States {

class GameInitializeState : public GameState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override {}
    // The "config" resource read into a table, or the built-in defaults without one. A
    // malformed document throws ConfigError naming the resource and the position.
    static Game::Config::GameConfig LoadConfig();

private:
    GameStateManager* _gameStateManager = nullptr;
    Injection::Context* _context = nullptr;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameInitializeState, Game::States::GameState, _gameStateManager, _context)
