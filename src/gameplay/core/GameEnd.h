#pragma once
// The end of a game, below the screens that show it, at its two moments. When the end screen
// opens, the profile's level moves on and, once the telemetry kit is up, the level and then the
// session are logged. When the player leaves the finished game, the game model moves on (past
// every level after a loss, so that its stored record goes); a restart then asks for the next
// level through NEXT_LEVEL, which the bootstrap answers with the state machine's unload state.
// Only leaving through MoveModelOn writes the model: the end itself never does, nor does a won
// game's way home from the win panel.

#include <string>

#include "engine/core/Delegate.h"

class ILog;

namespace Game {

class GameModel;

class GameEnd {
public:
    // A lost game's model level before the step: above every level, so the model is removed.
    static constexpr int kLostLevel = 10000;

    GameEnd() = default;
    GameEnd(const GameEnd&) = delete;
    GameEnd& operator=(const GameEnd&) = delete;

    // The end screen opens: the profile's CurrentLevel + 1, then (only once the kit's start-up
    // is complete) LevelLog and SessionLog with the new level. Returns the new level.
    int Record(bool isWin, int sessionTime, const std::string& mode);

    // Leaving a finished game, whichever way: the model's Level (kLostLevel after a loss) + 1,
    // saved; the stored model is removed once Level reaches the build's scene count.
    static void MoveModelOn(GameModel& model, bool isWin);
    // The restart: MoveModelOn, then NEXT_LEVEL.
    void NextLevel(GameModel& model, bool isWin);

    // Raised by NextLevel: unload the level and load the next one. Whoever runs the game's
    // state machine answers it; nobody listening is an error (the game would stand still).
    engine::Event<> NEXT_LEVEL;

    // The logger Record writes to; null is the telemetry kit's own (DWHLog).
    ILog* log = nullptr;
};

}  // namespace Game
