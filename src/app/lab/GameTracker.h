#pragma once
// Follows every game of a run, however it was started (a player pressing a mode button of the
// home screen, the game driver, a replay): reseeds the game's random streams the moment its mode
// button is pressed (when the run has a seed), watches it (GameWatch), prints and logs its digest
// when it ends, records the first game to a replay file or plays a replay's game back. Lives
// across scene loads; the program creates one for every run of the game.
//
// A component's Update runs in creation order: a driver that plays the bot is created before
// the tracker, so that the tracker records the stick as the bot held it this frame, and holds a
// replayed stick at the same point of the frame.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/lab/GameWatch.h"
#include "app/lab/Replay.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

class GameView;
class HomeController;

namespace engine {
class Button;
}
namespace Game {
class GameStartBehaviour;
}

namespace app::lab {

// What a finished game was.
struct GameEnd {
    std::string mode;  // "hide" or "seek"
    int level = 0;     // the level scene's number
    bool win = false;
    int length = 0;    // seconds, as the end screen logs it
    int caught = 0;    // hiders caged at the end
    std::uint64_t seed = 0;
    GameStats stats;
};

class GameTracker : public engine::Component {
public:
    struct Options {
        // Each game reseeds the engine's and the AI's random streams when its mode button is
        // pressed, from this seed and the game's number.
        std::optional<std::uint64_t> seed;
        std::string record;              // writes the first game's replay here
        bool* recordFailed = nullptr;    // set when the replay could not be written
        const Replay* replay = nullptr;  // presses its mode button on its frame and plays its input
        std::FILE* out = stdout;
    };

    static GameTracker* Create(const Options& options);
    // The seed of game `index` (0-based) of a run seeded with `seed`.
    static std::uint64_t GameSeed(std::uint64_t seed, int index);

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // From a game's start (a mode button at home, or the lose panel's restart) to its end.
    bool Started() const { return _started; }
    std::uint64_t CurrentSeed() const { return _gameSeed; }
    int GamesEnded() const { return _ended; }
    const GameEnd& LastGame() const { return _last; }
    // A program (the autoplay bot) pressed the call-for-help button this frame.
    void NoteHelpCall() { _helpCalled = true; }

    engine::Event<> gameStarted;  // on the game's first frame of play
    engine::Event<> gameEnded;    // once its digest is out; LastGame() tells the rest

private:
    void WatchHome();
    void OnModePressed();
    void OnRestartPressed();
    void WatchRestart(GameView* view);
    void StartGame();  // a game's first frame: its seed, and its recording if it is the one to record
    void Follow();
    // One frame of the game from its press on; `view` is null until the gameplay scene is there.
    void Record(GameView* view);
    void Play(GameView* view);
    void End(GameView& view);
    void WriteRecording();
    void ForgetHome();

    Options _options;
    engine::Ref<HomeController> _home;
    engine::Ref<engine::Button> _buttons[2];
    engine::Ref<engine::Button> _restart;  // the gameplay scene's lose-panel button
    std::uint64_t _startFrame = 0;  // the run's frame the current game's button was pressed on
    bool _started = false;          // pressed, not ended yet
    bool _playing = false;
    bool _replayPressed = false;
    int _gamesStarted = 0;
    int _ended = 0;
    std::uint64_t _gameSeed = 0;
    bool _helpCalled = false;
    GameWatch _watch;
    engine::Ref<Game::GameStartBehaviour> _bootstrap;
    GameEnd _last;
    Replay _recording;
    bool _recorded = false;
};

}  // namespace app::lab
