#pragma once
// Runs games from the command line: sets the profile's mode and level, presses the home
// scene's mode button (with --autoplay every time the home scene appears, else once when a
// mode was given; the first press on a fixed frame of the run, so that a seed's first game
// starts from the same clock whatever came before it), lets the autoplay bot play, writes one line per finished game to stdout and
// quits after the number of games asked for. The games themselves (seeds, digests, recording,
// replaying) are followed by the run's lab::GameTracker, created after the driver. Lives across
// scene loads.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "app/autoplay/AutoplayBot.h"
#include "app/lab/GameTracker.h"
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
    static GameResult Of(const lab::GameEnd& end);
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
        // (real time, bounded; the clock is held while the kit starts); the lab and replays do
        // not wait.
        bool waitForKit = true;
        std::optional<std::uint64_t> seed;  // the run's, named in the lab's lines
        bool replaying = false;  // the tracker presses and plays; a replay is over at its digest
        bool labLines = false;   // one "lab {json}" line per game for the lab's workers
        bool standStill = false; // the bot leaves the stick alone all game (the lab's control)
        AutoplayBot::Skill skill = AutoplayBot::Skill::Expert;
    };

    // Creates the driver on its own long-lived object and applies the mode and level to the
    // profile. `Follow` the tracker before the first frame.
    static GameDriver* Create(const Options& options);
    void Follow(lab::GameTracker& tracker) { _tracker = &tracker; }

    void Update() override;

private:
    void OnHome();
    void OnGameplay();
    void Finish(int coins);
    // The coins the win panel offers once it is up; 0 before.
    static int OfferedCoins(GameView& view);
    static bool TelemetryIdle();
    // True while still waiting (real time, bounded) for `done`.
    static bool WaitReal(std::chrono::steady_clock::time_point since, bool done);

    Options _options;
    lab::GameTracker* _tracker = nullptr;
    AutoplayBot _bot;
    bool _firstPressDone = false;
    double _homeSince = -1.0;
    // The game being followed.
    bool _inGame = false;
    bool _ended = false;
    bool _endPressed = false;
    double _endedAt = 0.0;  // game time of the tracker's end of the game
    int _moneyBefore = 0;
    int _endsSeen = 0;  // the tracker's count of ended games when this one began
    bool _hideMode = true;  // the profile's mode when this game began
    GameResult _result;
    int _finished = 0;
    engine::Ref<Game::GameStartBehaviour> _bootstrap;
    bool _kitWaitStarted = false;
    bool _holdingClock = false;  // the engine's clock, while the kit starts
    std::chrono::steady_clock::time_point _kitSince{};
    bool _quitting = false;
    std::chrono::steady_clock::time_point _quitSince{};
    std::chrono::steady_clock::time_point _idleSince{};
};

}  // namespace app::autoplay
