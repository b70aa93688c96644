// Whole games of the real program on the virtual clock with a fixed seed, the autoplay bot as
// the player, against the real local backend: every game reaches its end screen, its level,
// session and coin logs arrive, the profile's level and money move on, and a second game
// follows (after a win through the home scene, after a loss through the restart).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "support/BackendProcess.h"
#include "support/GameProgram.h"

namespace {

struct Game {
    std::string mode, result;
    int level = 0, coins = 0;
};

std::vector<Game> ParseGames(const std::string& out) {
    std::vector<Game> games;
    const std::regex line(R"(game \d+: mode (hide|seek), level (\d+), (win|loss), \d+ s, coins (\d+), caught \d+)");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        games.push_back({(*it)[1], (*it)[3], std::stoi((*it)[2]), std::stoi((*it)[4])});
    return games;
}

std::vector<std::string> Digests(const std::string& out) {
    std::vector<std::string> digests;
    const std::regex line(R"(^digest ([0-9a-f]{16})$)", std::regex::multiline);
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) digests.push_back((*it)[1]);
    return digests;
}

nlohmann::json Data(const nlohmann::json& envelope) { return nlohmann::json::parse(envelope["data"].get<std::string>()); }

}  // namespace

class WholeGame : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeGame, TwoAutoplayedGamesAreLoggedAndPaid) {
    const std::string mode = GetParam();
    testsupport::BackendProcess backend;
    testsupport::GameProgram game("whole-game-" + mode, backend.Url());
    game.Start({"--fast", "--autoplay", "--games", "2", "--seed", "7", "--mode", mode, "--level", "1"});
    // Two games take well under a minute even on a loaded machine; a run that does not end is
    // reported with where its threads wait, before ctest's time-out would say nothing.
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(240)))
        << "still running after 240 s; its threads:\n" << game.ThreadStates() << "its log:\n" << game.Log();
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    const std::string out = game.Output();
    const std::vector<Game> games = ParseGames(out);
    ASSERT_EQ(games.size(), 2u) << out;
    EXPECT_EQ(games[0].level, 1) << "--level 1";
    EXPECT_EQ(games[1].level, 2) << "the next level, however the first game went";
    int coins = 0, wins = 0;
    for (const Game& g : games) {
        wins += g.result == "win" ? 1 : 0;
        EXPECT_EQ(g.mode, mode);
        coins += g.coins;
        if (g.result == "win") {
            EXPECT_GE(g.coins, mode == "seek" ? 200 : 50) << "at least the win bonus";
        } else {
            EXPECT_EQ(g.coins, 0);
        }
    }

    ASSERT_TRUE(backend.WaitForReceived("/level-log", 2, std::chrono::seconds(10))) << game.Log();
    const auto levels = backend.Received("/level-log");
    ASSERT_EQ(levels.size(), 2u);
    const std::string difficulty = mode == "hide" ? "HideMode" : "SeekMode";
    for (std::size_t i = 0; i < 2; ++i) {
        const auto data = Data(levels[i]);
        EXPECT_EQ(data["level"], static_cast<int>(i) + 1) << "the level after the game";
        EXPECT_EQ(data["difficulty"], difficulty);
        EXPECT_EQ(data["status"], games[i].result == "win" ? "Pass" : "Fail");
        // Longer than the hide phase, and no longer than the longest level's time (the AI may
        // catch or be caught before the time runs out).
        EXPECT_GT(data["duration"].get<int>(), 3);
        EXPECT_LE(data["duration"].get<int>(), 3 + 90 + 5);
    }
    ASSERT_TRUE(backend.WaitForReceived("/session-log", 2, std::chrono::seconds(10)));
    const auto sessions = backend.Received("/session-log");
    int gameSessions = 0;
    for (const auto& s : sessions) gameSessions += Data(s)["gameMode"] == difficulty ? 1 : 0;
    EXPECT_EQ(gameSessions, 2);
    if (coins > 0) {
        // One sum per level the coins were won at.
        ASSERT_TRUE(backend.WaitForReceived("/resource-log", static_cast<std::size_t>(wins), std::chrono::seconds(10)));
        int paid = 0;
        for (const auto& r : backend.Received("/resource-log")) {
            const auto data = Data(r);
            EXPECT_EQ(data["itemId"], "win_gold");
            EXPECT_EQ(data["currency"], "Gold");
            EXPECT_EQ(data["flowType"], "Source");
            paid += data["amount"].get<int>();
        }
        EXPECT_EQ(paid, coins);
    }
    EXPECT_EQ(game.StoredInt("Current_level"), 2) << "one level per game, won or lost";
    EXPECT_EQ(std::max(game.StoredInt("Total_money"), 0LL), coins) << "no key until money is first paid";
}

// The shipped cycle: the config's TotalLevel of 30 levels, so the game after Level30 is Level1.
TEST(WholeGameCycle, Level30IsFollowedByLevel1) {
    testsupport::BackendProcess backend;
    testsupport::GameProgram game("whole-game-cycle", backend.Url());
    game.Start({"--fast", "--autoplay", "--games", "2", "--seed", "7", "--mode", "seek", "--level", "30"});
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(240))) << "still running after two games:\n" << game.Output();
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    const std::vector<Game> games = ParseGames(game.Output());
    ASSERT_EQ(games.size(), 2u) << game.Output();
    EXPECT_EQ(games[0].level, 30);
    EXPECT_EQ(games[1].level, 1) << "30 mod 30 + 1";
    EXPECT_EQ(game.StoredInt("Current_level"), 31) << "the profile's count goes on";
}

// After a lost game the lose panel's restart plays the next level in the same gameplay scene,
// without the home screen: that game too is a game of the run (seeded, played, ended, counted).
TEST(WholeGameAfterALoss, TheRestartedGameIsPlayedToItsEndAndTheRunQuits) {
    testsupport::BackendProcess backend;
    // A player who never moves nearly always loses the first game, so the second one begins with a
    // restart; should a seed's first game be won even so, the next seed gives the run that shows it.
    bool restarted = false;
    for (const char* seed : {"5", "8", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        testsupport::GameProgram game(std::string("whole-game-restart-") + seed, backend.Url());
        game.Start({"--fast", "--autoplay", "--lab-still", "--games", "2", "--seed", seed, "--mode", "hide", "--level", "1"});
        ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(200))) << "still running after two games:\n" << game.Output();
        ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
        const std::string out = game.Output();
        const std::vector<Game> games = ParseGames(out);
        ASSERT_EQ(games.size(), 2u) << out;
        EXPECT_EQ(games[1].level, 2);
        std::size_t digests = 0;
        for (std::size_t at = out.find("digest "); at != std::string::npos; at = out.find("digest ", at + 1)) ++digests;
        EXPECT_EQ(digests, 2u) << out;
        if ((restarted = games[0].result == "loss")) break;
    }
    EXPECT_TRUE(restarted) << "three first games won by a player who never moves";
}

// The driver waits (in real time) for the telemetry kit before its first press, and the kit
// needs main-thread frames to start: a slow configuration answer makes that wait hundreds of
// frames long, no backend makes it short. The seeded games are the same either way, and the
// same again as the lab's worker plays them (it does not wait).
TEST(SeededRun, TheGamesDoNotDependOnHowLongTheKitTookToStart) {
    const std::vector<std::string> args = {"--fast", "--autoplay", "--games", "2", "--seed", "3", "--mode", "hide", "--level", "1"};
    testsupport::BackendProcess backend;
    backend.SetFaults({{"delayMs", 1500}, {"paths", {"/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters"}}});
    testsupport::GameProgram slow("seeded-slow-kit", backend.Url());
    ASSERT_EQ(slow.Run(args), 0) << slow.Errors();
    EXPECT_TRUE(backend.WaitForReceived("/level-log", 2, std::chrono::seconds(10))) << "the kit was up for both games";

    testsupport::GameProgram alone("seeded-no-backend", "http://127.0.0.1:1");
    ASSERT_EQ(alone.Run(args), 0) << alone.Errors();
    testsupport::GameProgram worker("seeded-lab-worker", "http://127.0.0.1:1");
    ASSERT_EQ(worker.Run({"--fast", "--autoplay", "--games", "1", "--seed", "3", "--mode", "hide", "--level", "1", "--lab-worker"}), 0)
        << worker.Errors();

    const std::vector<std::string> digests = Digests(slow.Output());
    ASSERT_EQ(digests.size(), 2u) << slow.Output();
    EXPECT_EQ(Digests(alone.Output()), digests) << "slow kit:\n" << slow.Output() << "no backend:\n" << alone.Output();
    ASSERT_EQ(Digests(worker.Output()).size(), 1u) << worker.Output();
    EXPECT_EQ(Digests(worker.Output())[0], digests[0]) << "the lab's worker plays the run's first game";
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeGame, ::testing::Values("hide", "seek"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
