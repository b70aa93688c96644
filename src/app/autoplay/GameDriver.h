#pragma once
// Runs games from the command line: sets the profile's mode and level, presses the home
// scene's mode button (with --autoplay every time the home scene appears, else once when a
// mode was given), lets the autoplay bot play, writes one line per finished game to stdout and
// quits after the number of games asked for. Lives across scene loads.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "app/autoplay/AutoplayBot.h"
#include "app/lab/GameWatch.h"
#include "app/lab/Replay.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Game {
class GameManager;
class GameStartBehaviour;
}  // namespace Game

namespace app::autoplay {

struct GameResult {
    std::string mode;  // "hide" or "seek"
    int level = 0;     // the level scene's number
    bool win = false;
    int length = 0;    // seconds, as the end screen logs it
    int coins = 0;     // credited to the profile by this game
    int caught = 0;    // hiders caged at the end
    std::uint64_t seed = 0;  // the game's own seed
    lab::GameStats stats;
    std::string Line(int index) const;
};

class GameDriver : public engine::Component {
public:
    struct Options {
        bool autoplay = false;
        int games = 0;       // 0: no limit
        std::string mode;    // "hide", "seek" or empty (the profile's)
        std::optional<int> level;
        std::FILE* out = stdout;
        // Games start once the telemetry kit is up and the program quits once it has delivered
        // (real time, bounded); the lab and replays do not wait.
        bool waitForKit = true;
        // Each game reseeds the engine's and the AI's random streams when it is started, from
        // this seed and the game's number.
        std::optional<std::uint64_t> seed;
        std::string record;                // writes the first game's replay here
        const lab::Replay* replay = nullptr;  // plays this input instead of the bot
        bool labLines = false;
        bool standStill = false;           // the bot leaves the stick alone all game (the lab's control)             // one "lab {json}" line per game for the lab's workers
    };

    // Creates the driver on its own long-lived object and applies the mode and level to the
    // profile.
    static GameDriver* Create(const Options& options);

    void Update() override;
    void OnDestroy() override;

    int GamesFinished() const { return _finished; }
    // The seed of game `index` (0-based) of a run seeded with `seed`.
    static std::uint64_t GameSeed(std::uint64_t seed, int index);

private:
    void OnHome();
    void OnGameplay();
    void Finish(int coins);
    void OnSound(glm::vec3 position);
    void StartSeeds();
    // Records or replays the input of frame `_gameFrame` of the running game.
    void RecordFrame(GameView& view);
    void ReplayFrame(GameView& view);
    void EndOfGame(Game::LevelView& level);
    void Unsubscribe();
    static bool TelemetryIdle();
    // True while still waiting (real time, bounded) for `done`.
    static bool WaitReal(std::chrono::steady_clock::time_point since, bool done);

    Options _options;
    AutoplayBot _bot;
    bool _firstPressDone = false;
    double _homeSince = -1.0;
    // The game being followed.
    bool _inGame = false;
    bool _ended = false;
    bool _endPressed = false;
    int _moneyBefore = 0;
    GameResult _result;
    lab::GameWatch _watch;
    std::uint64_t _gameSeed = 0;
    std::size_t _gameFrame = 0;
    lab::Replay _recording;
    bool _recorded = false;
    int _finished = 0;
    engine::Ref<Game::GameStartBehaviour> _bootstrap;
    Game::GameManager* _listening = nullptr;
    bool _kitWaitStarted = false;
    std::chrono::steady_clock::time_point _kitSince{};
    bool _quitting = false;
    std::chrono::steady_clock::time_point _quitSince{};
    std::chrono::steady_clock::time_point _idleSince{};
};

}  // namespace app::autoplay
