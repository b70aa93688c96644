#include "gameplay/states/GameInitializeState.h"

#include "engine/core/Resources.h"
#include "engine/ui/Notice.h"
#include "gameplay/states/GameLoadState.h"

namespace Game::States {

Game::Config::GameConfig GameInitializeState::LoadConfig() {
    const auto text = engine::Resources::LoadText(Game::Config::GameConfig::Name);
    if (!text) return Game::Config::GameConfig{};
    return Game::Config::GameConfig::FromJson(*text, Game::Config::GameConfig::Name);
}

void GameInitializeState::Initialize() {
    std::shared_ptr<Game::Config::GameConfig> config;
    try {
        config = std::make_shared<Game::Config::GameConfig>(LoadConfig());
    } catch (const Game::Config::ConfigError& e) {
        // Shipped content is broken: start-up stops here (the error goes on to the log) and
        // says so on screen as well.
        engine::Notice::Show("The game cannot start", e.what());
        throw;
    }
    _context->Install({config});
    _gameStateManager->SwitchToState<GameLoadState>();
}

}  // namespace Game::States
