#pragma once
// Drives the game HUD through one game: the start countdown and its beeps, then the time left
// every frame of the play phase (setting the model's time-out when it runs out, and the last
// five seconds' beeps), and the coins the player's character collects.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/ui/GameHud.h"

namespace Game {
class GameManager;
class GameModel;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class GameHudMediator : public Game::Core::UI::Mediator<GameHud> {
    HS_INJECTABLE;

public:
    explicit GameHudMediator(bool isHided) : _isHided(isHided) {}

    bool HasStartedCountdown() const { return hasStartedCountdown; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPlayPhaseStart();
    void OnPostTick();
    void OnCoinsCollected(UnitView* unit, int value);

    bool _isHided;
    Game::Config::GameConfig* _config = nullptr;
    Game::Core::Timer* _timer = nullptr;
    LevelView* _levelView = nullptr;
    GameModel* _gameModel = nullptr;
    GameManager* _gameManager = nullptr;
    float _startTime = 0.0f;
    bool hasStartedCountdown = false;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::GameHudMediator, void, _config, _timer, _levelView, _gameModel, _gameManager)
