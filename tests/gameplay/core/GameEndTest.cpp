// The end of a game below the screens: what the end screen's opening records (the profile's
// level, then the level log before the session log, only once the kit is up, and never the
// model) and what leaving the game does to the stored model before the next level is asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "gameplay/core/GameEnd.h"
#include "gameplay/core/GameModel.h"
#include "meta/UserData.h"
#include "telemetry/analytics/ILog.h"
#include "telemetry/core/OrvaneMain.h"

using Game::GameEnd;
using Game::GameModel;

namespace {

// Writes down the level and session calls, in order, with their values.
class RecordingLog : public ILog {
public:
    // One text per call, in order of arrival. Tests compare the whole list, so an extra, missing
    // or swapped call fails.
    std::vector<std::string> calls;

    // Written as level, duration, wave, difficulty and status, for example "level 3 41 0 HideMode
    // pass". An absent difficulty becomes "-".
    void LevelLog(int level, int duration, int wave, OptText difficulty, LevelStatus status) override {
        calls.push_back("level " + std::to_string(level) + " " + std::to_string(duration) + " " +
                        std::to_string(wave) + " " + difficulty.value_or("-") + " " +
                        (status == LevelStatus::Pass ? "pass" : "fail"));
    }
    void SessionLog(int maxPassedLevel, int sessionTime, OptText gameMod) override {
        calls.push_back("session " + std::to_string(maxPassedLevel) + " " + std::to_string(sessionTime) +
                        " " + gameMod.value_or("-"));
    }
    // This and the remaining overrides record only "other", so a call to a different log or
    // overload still breaks the comparison.
    void AdsLog(int, AdType, OptText) override { calls.push_back("other"); }
    void FunnelLog(int, OptText, OptText, int) override { calls.push_back("other"); }
    void InAppLog(int, OptText, OptText, OptText, OptText, OptText, OptText) override {
        calls.push_back("other");
    }
    void LevelLog(int, OrvaneTimeSpan, int, OptText, LevelStatus) override { calls.push_back("other"); }
    void PropertyLog(int, OptText, OptText) override { calls.push_back("other"); }
    void ResourceLog(int, FlowType, OptText, OptText, OptText, int) override { calls.push_back("other"); }
    void SessionLog(int, OptText) override { calls.push_back("other"); }
    void SessionLog(int, OrvaneTimeSpan, OptText) override { calls.push_back("other"); }
    void SessionLog(OrvaneTimeSpan, OptText) override { calls.push_back("other"); }
};

class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        // Six scenes, which sets the bound for the level tests: a win on level 5 moves to 6, the
        // size of this list.
        engine::SceneManager::SetBuildList(
            {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
        end.log = &log;
    }
    void TearDown() override {
        // This flag is static and would otherwise carry over into the next test.
        OrvaneMain::InitComplete = false;
        engine::PlayerPrefs::DeleteAll();
    }

    engine::Engine eng{engine::EngineOptions{}};
    // Declared before end, so it is destroyed after it and end.log stays valid throughout.
    RecordingLog log;
    GameEnd end;
};

TEST_F(GameEndTest, TheEndScreenMovesTheLevelOnThenLogsLevelBeforeSession) {
    struct Case {
        const char* name;
        bool kitUp;
        bool isWin;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a win", true, true, {"level 3 41 0 HideMode pass", "session 3 41 HideMode"}},
        {"a loss, too", true, false, {"level 3 41 0 HideMode fail", "session 3 41 HideMode"}},
        {"the kit not started: no logs", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        // Each case starts again from level 2, because Record moves the stored level to 3 on a win
        // and a loss alike.
        UserData::SetCurrentLevel(2);
        OrvaneMain::InitComplete = c.kitUp;
        // Returns the level after the move, and the logs carry that same 3. Without the kit the
        // level still moves, but nothing is logged.
        EXPECT_EQ(end.Record(c.isWin, 41, "HideMode"), 3);
        EXPECT_EQ(UserData::CurrentLevel(), 3);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameModel::Key)) << "the end of a game writes no model";
    }
}

// A win on level 1 stores 2. A win on level 5 gives 6, which equals the number of scenes in the
// build list, so the stored model is removed. A loss sets the level from kLostLevel whatever level
// was played, and the model is removed as well.
TEST_F(GameEndTest, LeavingTheGameMovesTheStoredModelOnBeforeTheNextLevel) {
    struct Case {
        const char* name;
        int level;
        bool isWin;
        int stored;  // the stored model's level afterwards; 0 = removed
    };
    const Case cases[] = {
        {"a win", 1, true, 2},
        {"a loss goes past every level", 1, false, 0},
        {"a win reaching the build's size", 5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameModel model;
        model.Level = c.level;
        model.Save();
        int asked = 0;
        // Stays -1 if the handler never runs, which keeps that apart from 0, a removed model.
        int storedWhenAsked = -1;
        // Reads the store inside the handler, at the moment the next level is asked for; reading
        // it after NextLevel returned couldn't prove the order.
        end.NEXT_LEVEL += [&] {
            ++asked;
            storedWhenAsked = engine::PlayerPrefs::HasKey(GameModel::Key) ? GameModel::Load().Level : 0;
        };
        end.NextLevel(model, c.isWin);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(storedWhenAsked, c.stored) << "the model is written before the next level comes";
        EXPECT_EQ(model.Level, c.isWin ? c.level + 1 : GameEnd::kLostLevel + 1);
        // The handler refers to this pass's locals and end outlives them, so it must be dropped
        // before the next case.
        end.NEXT_LEVEL.Clear();
    }
}

// Each test gets a fresh GameEnd, so NEXT_LEVEL has no handler here and NextLevel throws instead
// of silently doing nothing.
TEST_F(GameEndTest, NobodyToLoadTheNextLevelIsAnError) {
    GameModel model;
    EXPECT_THROW(end.NextLevel(model, true), std::logic_error);
}

}  // namespace
