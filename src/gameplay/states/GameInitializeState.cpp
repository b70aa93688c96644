/*
 * Turns the config text into a table and installs it in the context before switching state,
 * because GameLoadState has a config field that is filled by injection.
 */
#include "gameplay/states/GameInitializeState.h"

#include "engine/core/Resources.h"
#include "gameplay/states/GameLoadState.h"

namespace Game::States {

Game::Config::GameConfig GameInitializeState::LoadConfig() {
    const auto text = engine::Resources::LoadText(Game::Config::GameConfig::Name);
    if (!text) return Game::Config::GameConfig{};
    return Game::Config::GameConfig::FromJson(*text, Game::Config::GameConfig::Name);
}

void GameInitializeState::Initialize() {
    _context->Install({std::make_shared<Game::Config::GameConfig>(LoadConfig())});
    _gameStateManager->SwitchToState<GameLoadState>();
}

}  // namespace Game::States
