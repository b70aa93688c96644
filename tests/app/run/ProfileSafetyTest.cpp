// The player's progress and the start-up checks, against the real program: a game killed a
// moment after a win keeps what the win paid, a second copy on the same data folder refuses to
// start, and settings or a skin catalogue no game could be played with stop the start by name
// (exit 2) while good ones start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "support/GameProgram.h"

namespace fs = std::filesystem;

namespace {

// Port 1 on loopback refuses at once: the kit's messages stay queued, nothing leaves the machine.
constexpr const char* kNowhere = "http://127.0.0.1:1";

template <class Pred>
bool WaitFor(Pred done, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The log's error lines about the kit's work cut short by the quit (there should be none: a
// normal quit is no error).
std::string QuitErrors(const std::string& log) {
    std::string found;
    std::size_t start = 0;
    for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = log.substr(start, end - start);
        if (line.rfind("[error]", 0) == 0 &&
            (line.find("quitting") != std::string::npos || line.find("cancelled") != std::string::npos))
            found += line + "\n";
    }
    return found;
}

}  // namespace

// Every frame's changes reach the store file at the end of the frame: the coins of a won game
// are on disk while the program still runs, and a kill then loses neither them nor the level.
TEST(Progress, AGameKilledAMomentAfterAWinKeepsItsCoinsAndLevel) {
    testsupport::GameProgram game("progress-kill", kNowhere);
    game.Start({"--fast", "--autoplay", "--games", "20", "--seed", "7", "--mode", "seek", "--level", "1"});
    // The first won game, and the coins and level of every game up to it.
    const std::regex line(R"(game (\d+): mode seek, level \d+, (win|loss), \d+ s, coins (\d+))");
    int games = 0;
    long long coins = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string out = game.Output();
            games = 0;
            coins = 0;
            for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
                ++games;
                coins += std::stoll((*it)[3]);
                if ((*it)[2] == "win") return true;
            }
            return false;
        },
        std::chrono::seconds(240)))
        << game.Output() << game.Errors();
    ASSERT_GT(coins, 0);
    // The win's coins land a moment after its end screen; the store file has them while the
    // game goes on, and the kill comes right then.
    const bool stored = WaitFor([&] { return game.StoredInt("Total_money") >= coins; }, std::chrono::seconds(60));
    game.Signal(SIGKILL);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(20)));
    ASSERT_TRUE(stored) << "the coins never reached the store file while the game ran\n" << game.Output();
    EXPECT_GE(game.StoredInt("Current_level"), games);

    // The next start finds the same profile, nothing moved aside.
    ASSERT_EQ(game.Run({"--fast", "--frames", "30"}), 0) << game.Errors();
    EXPECT_GE(game.StoredInt("Total_money"), coins);
    EXPECT_GE(game.StoredInt("Current_level"), games);
    for (const auto& entry : fs::directory_iterator(game.DataDir()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

// The kit's unsent messages, stored by a normal quit, are loaded by the next start, which
// drops their saved count at once; a kill right then still leaves them for the start after.
TEST(Progress, AKillAfterTheKitLoadedItsUnsentMessagesLosesNone) {
    testsupport::GameProgram game("progress-kit-queue", kNowhere);
    // The first run's retention message has been tried (and is queued again) before it quits.
    game.Start({"--headless"});
    WaitFor([&] { return game.Log().find("The connection to server is unstable") != std::string::npos; },
            std::chrono::seconds(60));
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(30)));
    ASSERT_EQ(game.ExitCode(), 0) << game.Errors();
    const std::string saved = game.StoredText("Orvane_SDK_Request_Queue_size");
    ASSERT_FALSE(saved.empty()) << game.Log();
    ASSERT_GE(std::stoi(saved), 1);

    game.Start({"--headless"});
    const bool loaded = WaitFor([&] { return game.StoredText("Orvane_SDK_Request_Queue_size").empty(); },
                                std::chrono::seconds(60));
    game.Signal(SIGKILL);
    ASSERT_TRUE(game.WaitForExit(std::chrono::seconds(20)));
    ASSERT_TRUE(loaded) << game.Log();
    const std::string kept = game.StoredText("Orvane_SDK_Request_Queue_kept_size");
    ASSERT_FALSE(kept.empty());
    EXPECT_GE(std::stoi(kept), std::stoi(saved));

    const auto loads = [&] {
        const std::string log = game.Log();
        int n = 0;
        for (auto at = log.find("Unsent requests load success : "); at != std::string::npos;
             at = log.find("Unsent requests load success : ", at + 1))
            ++n;
        return n;
    };
    const int before = loads();
    ASSERT_EQ(game.Run({"--headless", "--seconds", "3"}), 0) << game.Errors();
    EXPECT_EQ(loads(), before + 1) << game.Log();
}

// A balance and a level counter at the end of the 32-bit range stay there after won games,
// never wrapping to a negative number.
TEST(Progress, CoinsAndLevelAtThe32BitLimitStayThere) {
    testsupport::GameProgram game("progress-limit", kNowhere);
    fs::create_directories(game.DataDir());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((game.DataDir() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
                           "fval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES('Total_money', 0, 2147483600, NULL, NULL);"
                           "INSERT INTO prefs VALUES('Current_level', 0, 2147483646, NULL, NULL);"
                           "INSERT INTO prefs VALUES('Current_play_mode', 2, NULL, NULL, 'Seek');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(game.Run({"--fast", "--autoplay", "--games", "3", "--seed", "7"}), 0) << game.Errors();
    const std::string out = game.Output();
    const bool won = out.find(", win, ") != std::string::npos;
    EXPECT_EQ(game.StoredInt("Total_money"), won ? 2147483647 : 2147483600) << out;
    EXPECT_EQ(game.StoredInt("Current_level"), 2147483647) << out;
    if (won) {
        EXPECT_NE(game.Log().find("does not fit; kept at 2147483647"), std::string::npos);
    }
}

// A second copy of the game on a data folder in use refuses to start, naming the folder, and
// leaves the first one's profile alone; once the first has quit, it starts.
TEST(Progress, ASecondCopyOnTheSameDataFolderRefusesToStart) {
    testsupport::GameProgram first("progress-first", kNowhere);
    testsupport::GameProgram second("progress-second", kNowhere);
    first.Start({"--headless", "--mode", "hide", "--level", "2"});
    ASSERT_TRUE(WaitFor([&] { return first.StoredInt("Current_level") == 1; }, std::chrono::seconds(60)))
        << first.Errors();
    // The same folder by another path: the lock is the folder's, not the path's.
    fs::create_directory_symlink(first.DataDir(), second.DataDir());

    EXPECT_EQ(second.Run({"--fast", "--frames", "30", "--mode", "seek", "--level", "3"}), 1) << second.Errors();
    const std::string err = second.Errors();
    EXPECT_NE(err.find("hideandseek: the data folder " + second.DataDir().string() + " is in use by another copy of the game"),
              std::string::npos)
        << err;
    EXPECT_EQ(first.StoredInt("Current_level"), 1) << "the refused copy wrote nothing";
    EXPECT_EQ(first.StoredText("Current_play_mode"), "Hide");

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForExit(std::chrono::seconds(30)));
    EXPECT_EQ(first.ExitCode(), 0) << first.Errors();
    EXPECT_EQ(second.Run({"--fast", "--frames", "30"}), 0) << second.Errors();
}

// Settings no game can be played with are refused at start-up, naming the key; the values tests
// and players use start, and quit without an error about the kit's work cut short.
TEST(StartUpChecks, SettingsThatMakeTheGameUnplayableAreRefusedByName) {
    struct Case {
        const char* settings;
        const char* key;  // named in the refusal; nullptr: the game starts
    } cases[] = {
        {R"({"nav": {"agentRadius": 1e29}})", "\"nav.agentRadius\" is 1e+29"},
        {R"({"nav": {"agentRadius": -1}})", "\"nav.agentRadius\" is -1"},
        {R"({"nav": {"agentRadius": 0}})", "\"nav.agentRadius\" is 0"},
        {R"({"nav": {"agentRadius": 20}})", "\"nav.agentRadius\" is 20"},
        {R"({"ads": {"rewardedCloseAfter": 1e308}})", "\"ads.rewardedCloseAfter\" is 1e+308"},
        {R"({"ads": {"appOpen": {"closeAfter": -5}}})", "\"ads.appOpen.closeAfter\" is -5"},
        {R"({"ads": {"fillRate": 1.5}})", "\"ads.fillRate\" is 1.5"},
        {R"({"window": {"width": 0}})", "\"window.width\" is 0"},
        {R"({"window": {"height": 960.5}})", "\"window.height\" is 960.5; it must be a whole number"},
        {R"({"backend": {"port": 70000}})", "\"backend.port\" is 70000"},
        {R"({"analytics": {"dependencyCheckSeconds": 1e9}})", "\"analytics.dependencyCheckSeconds\" is 1000000000"},
        {R"({"ads": {"fillRate": 0, "appOpen": {"fillRate": 0}}})", nullptr},
        {R"({"nav": {"agentRadius": 0.3}, "ads": {"rewardedCloseAfter": 0}})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        nlohmann::json settings = nlohmann::json::parse(c.settings);
        settings["endpoints"] = testsupport::GameProgram::EndpointsAt(kNowhere)["endpoints"];
        testsupport::GameProgram game("settings-range", settings);
        const int rc = game.Run({"--fast", "--frames", "30"});
        const std::string err = game.Errors();
        if (!c.key) {
            EXPECT_EQ(rc, 0) << err;
            EXPECT_EQ(QuitErrors(game.Log()), "");
            continue;
        }
        EXPECT_EQ(rc, 2) << err;
        EXPECT_NE(err.find("hideandseek: settings: " + game.SettingsFile().string() + ": " + c.key), std::string::npos)
            << err;
        EXPECT_FALSE(fs::exists(game.DataDir() / "prefs.sqlite")) << "refused before anything started";
    }
}

// A skin catalogue that could dress no game stops the start with what is wrong with it.
TEST(StartUpChecks, ASkinCatalogueNoGameCanUseIsRefused) {
    const fs::path shipped = fs::path(HS_SOURCE_DIR) / "assets";
    std::string many = R"({"SkinItems": [{"SkinID": "Seek_Skin0", "Type": "Seek"})";
    for (int i = 0; i < 1000; ++i) many += R"(, {"SkinID": "Hide_)" + std::to_string(i) + R"(", "Type": "Hide"})";
    many += "]}";
    struct Case {
        const char* name;
        std::string catalogue;  // empty: no catalogue file at all
        const char* words;      // in the refusal; nullptr: the game starts
    } cases[] = {
        {"no hider skin", R"({"SkinItems": [{"SkinID": "Seek_Skin0", "Type": "Seek"}]})", "has no hider skin"},
        {"no seeker skin", R"({"SkinItems": [{"SkinID": "Hide_Skin0", "Type": "Hide"}]})", "has no seeker skin"},
        {"an empty list", R"({"SkinItems": []})", "has no hider skin"},
        {"no list", R"({"Skins": []})", "has no \"SkinItems\" list"},
        {"no file", "", "not found"},
        {"1001 items", many, "has 1001 items, more than the 1000"},
        {"one of each", R"({"SkinItems": [{"SkinID": "Hide_Skin0"}, {"SkinID": "Seek_Skin0"}]})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameProgram game("skin-catalogue", kNowhere);
        const fs::path assets = game.Dir() / "assets";
        fs::copy(shipped, assets, fs::copy_options::recursive);
        fs::remove(assets / "resources" / "SkinData.json");
        if (!c.catalogue.empty()) std::ofstream(assets / "resources" / "SkinData.json") << c.catalogue;
        ::setenv("HS_ASSETS_DIR", assets.c_str(), 1);
        const int rc = game.Run({"--fast", "--frames", "60"});
        ::unsetenv("HS_ASSETS_DIR");
        const std::string err = game.Errors();
        if (!c.words) {
            EXPECT_EQ(rc, 0) << err;
            EXPECT_EQ(QuitErrors(game.Log()), "");
            continue;
        }
        EXPECT_EQ(rc, 2) << err;
        EXPECT_NE(err.find("hideandseek: Skin catalogue \"SkinData\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.words), std::string::npos) << err;
    }
}
