#pragma once
// Collects the level's coins: after every frame, each coin still on the floor goes to every
// character within CoinRadius of it (all of them, when several reach it in the same frame),
// with a spark effect; the coins are credited through the game manager.

#include <vector>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Game {

class CoinsManager : public Game::Core::UI::Mediator<Game::LevelView> {
    HS_INJECTABLE;

public:
    CoinsManager();

    // The spark effects still playing.
    const std::vector<engine::ParticleSystem*>& Effects() const { return _effects; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    Game::Core::Timer* _timer = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    Game::GameManager* _gameManager = nullptr;
    ::GameView* _gameView = nullptr;
    std::vector<engine::ParticleSystem*> _effects;
    std::vector<engine::Collider*> _found;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::CoinsManager, void, _timer, _config, _gameManager, _gameView)
