#pragma once
// Common base of the two play states: the game HUD, the end of the hide phase and the
// mediators bound during one game.

#include <memory>
#include <vector>

#include "gameplay/core/BehaviourMain.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/GameStateManager.h"
#include "meta/SkinData.h"

namespace Game::Enemy {
class EnemyController;
}

namespace Game::States {

class BaseGamePlayState : public GameState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;

    // Injects the mediator, binds it to the view and keeps it until the state is left.
    template <class M, class V>
    void AddMediator(std::shared_ptr<M> mediator, V* view) {
        _injector->Inject(mediator.get());
        mediator->Mediate(view);
        _mediators.push_back(std::move(mediator));
    }
    // Engine time at which the hide phase ends; the largest float once the hunt has begun.
    double StartTime() const { return _startTime; }
    // Whether the game has ended, and how: set by the one-second tick that saw the end.
    bool GameEnded() const { return _ended; }
    bool PlayerWon() const { return _playerWon; }
    // The ended game's length in whole seconds, as the end screen logs it.
    int GameLength() const { return _gameLength; }

protected:
    // The time since app start in whole seconds, rounded up.
    static int SecondsSinceStart();
    // Gives the AI unit of `controller` its agent and its tree (the hider tree or the seeker
    // tree of the bootstrap); a missing tree leaves the unit without one.
    void SetUpAgent(const std::shared_ptr<Game::Enemy::EnemyController>& controller, bool isVictim);

    GameManager* _gameManager = nullptr;
    LevelView* _levelView = nullptr;
    ::GameView* _gameView = nullptr;
    Game::Core::Timer* _timer = nullptr;
    GameStateManager* _gameStateManager = nullptr;
    GameModel* _gameModel = nullptr;
    Injection::Injector* _injector = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    ::SkinData* _skinData = nullptr;
    BehaviourMain* behaviourMain = nullptr;

    std::vector<std::shared_ptr<Game::Core::UI::Mediator<>>> _mediators;
    double _startTime = 0.0;
    bool _ended = false;
    bool _playerWon = false;
    int _gameLength = 0;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::BaseGamePlayState, Game::States::GameState, _gameManager, _levelView,
                 _gameView, _timer, _gameStateManager, _gameModel, _injector, _config, _skinData,
                 behaviourMain)
