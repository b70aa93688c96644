#pragma once
// The gameplay scene's entry object. At start it builds the scene's dependency context,
// registers and injects the long-lived objects of a game and hands over to the game state
// machine; every frame it drives the frame timer. It also runs the restart transition, the
// return home and the start countdown beeps.

#include <memory>

#include "engine/core/Routine.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/core/framework/Singleton.h"

namespace BehaviourTreeAI {
class BehaviourTree;
}
namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
namespace Injection {
class Context;
}
namespace Game::Core {
class Timer;
}

namespace Game {

class GameEnd;
class GameManager;

class GameStartBehaviour : public Singleton<GameStartBehaviour> {
public:
    static constexpr const char* SceneName = SceneNames::Gameplay;

    GameStartBehaviour();
    ~GameStartBehaviour() override;

    // Set by the scene.
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> hiderBehaviour;
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> seekerBehaviour;
    engine::CanvasGroup* transitionCanvasGroup = nullptr;
    engine::Text* playerNumText = nullptr;

    std::shared_ptr<Game::GameManager> GameManager;
    // The scene's root context, set once start-up is complete.
    Injection::Context* Context() const { return _contextReady ? _context.get() : nullptr; }
    Game::Core::Timer* GetTimer() const { return _timer.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The scene is going: its current state ends with it, so no engine event it listens to
    // reaches it after it is freed.
    void OnDestroy() override;

    // Bound to scene buttons: an interstitial at the break, then home or a fresh gameplay scene.
    void ReturnHome();
    void Restart();

    // The pause panel (its HUD button and Escape): stops game time, the frame timer's scaled
    // time and the joystick, and shows the panel. Refused once the game has ended.
    bool Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    void StartCountDown(int secs);

    engine::Routine C_StartCountDown(int secs);
    engine::Routine C_Transiton();

private:
    void StartGame();
    // The game end's NEXT_LEVEL: a new unload state takes the level away and loads the next.
    void OnNextLevel();
    void BindPausePanel();
    // Puts the time scales back and hides the panel; the panel's restart and home run after it,
    // so the restart's transition waits on running game time.
    void EndPause();
    std::shared_ptr<Game::Core::Timer> _timer;
    std::shared_ptr<GameEnd> _gameEnd;
    std::unique_ptr<Injection::Context> _context;
    bool _contextReady = false;
    bool _paused = false;
    float _savedTimeScale = 1.0f;
    float _savedTimerScale = 1.0f;
};

}  // namespace Game
