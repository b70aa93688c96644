// The balance report's figures from a fixture of known results, and the real lab run twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/lab/BalanceReport.h"
#include "app/lab/Simulation.h"

namespace fs = std::filesystem;
using app::lab::GameRecord;

namespace {

GameRecord Played(bool win, int length, double firstCatch, int rescues, int coins, int catches) {
    GameRecord g;
    g.seed = 100 + static_cast<std::uint64_t>(length);
    g.mode = "hide";
    g.level = 2;
    g.win = win;
    g.length = length;
    g.coins = coins;
    g.stats.firstCatch = firstCatch;
    g.stats.rescues = rescues;
    g.stats.catches.assign(static_cast<std::size_t>(catches), glm::vec2(1.0f, 2.0f));
    return g;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(BalanceReport, WilsonIntervalMatchesKnownValues) {
    struct Case {
        int wins, games;
        double low, high;
    };
    // Reference values of the 95 % Wilson score interval.
    const Case cases[] = {
        {5, 10, 0.2366, 0.7634}, {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0},
        {30, 100, 0.2189, 0.3958}, {1, 1, 0.2065, 1.0}, {0, 0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const app::lab::Interval i = app::lab::Wilson(c.wins, c.games);
        EXPECT_NEAR(i.low, c.low, 5e-4) << c.wins << "/" << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-4) << c.wins << "/" << c.games;
    }
}

TEST(BalanceReport, RowFiguresFromKnownResults) {
    // Four games: 3 wins; lengths 60, 70, 80, 90; catches in three of them.
    const app::lab::BalanceRow row = app::lab::Summarise(
        "hide", 2, {Played(true, 60, 10.0, 1, 50, 1), Played(true, 70, -1.0, 0, 62, 0), Played(false, 80, 20.0, 2, 0, 5),
                    Played(true, 90, 30.0, 1, 56, 2)});
    EXPECT_EQ(row.games, 4);
    EXPECT_EQ(row.wins, 3);
    EXPECT_DOUBLE_EQ(row.winRate, 0.75);
    EXPECT_NEAR(row.winInterval.low, 0.3006, 5e-4);
    EXPECT_NEAR(row.winInterval.high, 0.9544, 5e-4);
    EXPECT_DOUBLE_EQ(row.lengthMean, 75.0);
    EXPECT_NEAR(row.lengthSd, 12.9099, 1e-4);  // sample deviation of 60..90
    ASSERT_TRUE(row.firstCatchMean);
    EXPECT_DOUBLE_EQ(*row.firstCatchMean, 20.0) << "the game without a catch is left out";
    EXPECT_EQ(row.gamesWithCatch, 3);
    EXPECT_DOUBLE_EQ(row.rescuesPerGame, 1.0);
    EXPECT_DOUBLE_EQ(row.coinsPerGame, 42.0);
    EXPECT_DOUBLE_EQ(row.caughtPerGame, 2.0);

    const std::string csv = app::lab::ReportCsv({row});
    EXPECT_NE(csv.find("\nhide,2,4,3,0.750,0.301,0.954,75.000,12.910,20.000,1.000,42.000,2.000\n"), std::string::npos)
        << csv;
    const std::string table = app::lab::Table({row});
    EXPECT_NE(table.find("75.0% (30.1-95.4)"), std::string::npos) << table;
    const auto json = app::lab::ReportJson({row}, 9, 4);
    EXPECT_EQ(json["rows"][0]["results"].size(), 4u);
    EXPECT_TRUE(json["rows"][0]["results"][1]["firstCatch"].is_null());
    // A game's record reads back as written.
    const GameRecord back = GameRecord::FromJson(nlohmann::json::parse(row.results[2].ToJson().dump()));
    EXPECT_EQ(back.seed, row.results[2].seed);
    EXPECT_EQ(back.stats.catches.size(), 5u);
    EXPECT_FALSE(back.win);

    // No games and no catches: figures stay defined.
    const app::lab::BalanceRow empty = app::lab::Summarise("seek", 1, {});
    EXPECT_EQ(empty.games, 0);
    EXPECT_FALSE(empty.firstCatchMean);
    EXPECT_NE(app::lab::ReportCsv({empty}).find("\nseek,1,0,0,0.000,0.000,1.000,0.000,0.000,,"), std::string::npos);
}

TEST(BalanceReport, GameSeedsComeFromTheRunSeedAndTheIndex) {
    EXPECT_EQ(app::lab::SeedOf(9, 0), app::lab::SeedOf(9, 0));
    EXPECT_NE(app::lab::SeedOf(9, 0), app::lab::SeedOf(9, 1));
    EXPECT_NE(app::lab::SeedOf(9, 0), app::lab::SeedOf(10, 0));
}

TEST(BalanceLab, TwoRunsWithTheSameSeedWriteTheSameReport) {
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string json[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = dir / ("run" + std::to_string(run));
        // The lab's workers and picture children run without leak checks here: the pictures draw
        // through the software GL driver, and LeakSanitizer's own tracer has crashed at such a
        // child's exit on a loaded machine ("Tracer caught signal 11"), which says nothing about
        // the report. The program tests check the game's leaks with the program run alone.
        const std::string cmd = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ") + HS_BINARY_DIR +
                                "/src/app/hideandseek --simulate 4 --level 1 --mode hide --seed 9 --jobs 2 --out " +
                                out.string() + " >" + (dir / "table.txt").string() + " 2>" + (dir / "err.txt").string();
        fs::create_directories(dir);
        const int status = std::system(cmd.c_str());
        ASSERT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err.txt");
        json[run] = ReadAll(out / "balance.json");
        EXPECT_NE(ReadAll(dir / "err.txt").find("4/4 games"), std::string::npos) << "the progress bar";
    }
    EXPECT_EQ(json[0], json[1]);
    const auto report = nlohmann::json::parse(json[0]);
    ASSERT_EQ(report["rows"].size(), 1u);
    EXPECT_EQ(report["rows"][0]["mode"], "hide");
    EXPECT_EQ(report["rows"][0]["level"], 1);
    EXPECT_EQ(report["rows"][0]["games"], 4);
    EXPECT_EQ(report["rows"][0]["results"].size(), 4u);
    EXPECT_NE(ReadAll(dir / "table.txt").find("hide  1           4"), std::string::npos) << ReadAll(dir / "table.txt");
    EXPECT_NE(ReadAll(dir / "run0" / "balance.csv").find("mode,level,games,wins,win_rate"), std::string::npos);
    if (std::getenv("DISPLAY")) {
        EXPECT_TRUE(fs::exists(dir / "run0" / "balance-Level1-hide.png"));
    }
    fs::remove_all(dir);
}

TEST(BalanceLab, NoviceRowsNameTheSkillAndAreTheSameForASeed) {
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-novice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Without leak checks in the children, as above, and without a display: the pictures are
    // not what this test is about.
    auto run = [&](const std::string& name, const std::string& bot) {
        const fs::path out = dir / name;
        const std::string cmd = std::string("env -u DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ") + HS_BINARY_DIR +
                                "/src/app/hideandseek --simulate 1 --level 1 --mode both --seed 9 --jobs 2" + bot +
                                " --out " + out.string() + " >" + (dir / (name + ".txt")).string() + " 2>" +
                                (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err.txt");
        return ReadAll(out / "balance.json");
    };
    const std::string first = run("novice0", " --bot novice");
    const std::string second = run("novice1", " --bot novice");
    const std::string expert = run("expert", "");
    EXPECT_EQ(first, second) << "a seed's novice games are the same games";
    const auto novice = nlohmann::json::parse(first);
    const auto plain = nlohmann::json::parse(expert);
    ASSERT_EQ(novice["rows"].size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(novice["rows"][r]["bot"], "novice");
        EXPECT_FALSE(plain["rows"][r].contains("bot")) << "a run without --bot reads as before";
    }
    // The workers were told: the same seeds, played differently.
    int same = 0;
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(novice["rows"][r]["results"][0]["seed"], plain["rows"][r]["results"][0]["seed"]);
        same += novice["rows"][r]["results"][0]["digest"] == plain["rows"][r]["results"][0]["digest"];
    }
    EXPECT_EQ(same, 0);
    EXPECT_EQ(ReadAll(dir / "novice0.txt").rfind("bot    mode  level", 0), 0u) << ReadAll(dir / "novice0.txt");
    EXPECT_NE(ReadAll(dir / "novice0.txt").find("\nnovice seek  1"), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "novice0" / "balance.csv").rfind("bot,mode,level,", 0), 0u);
    EXPECT_NE(ReadAll(dir / "novice0" / "balance.csv").find("\nnovice,hide,1,1,"), std::string::npos);
    fs::remove_all(dir);
}

// A level file that is not shipped: generated, cut to 5 s, checked by --check-levels FILE and
// played by the lab in place of Level1.
TEST(BalanceLab, PlaysALevelFileThatIsNotShipped) {
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string program = std::string("env -u DISPLAY ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ") + HS_BINARY_DIR +
                                "/src/app/hideandseek ";
    const fs::path house = dir / "house.json";
    ASSERT_EQ(WEXITSTATUS(std::system((program + "--generate-level --seed 5 --out " + house.string() + " >" +
                                       (dir / "gen.txt").string() + " 2>&1").c_str())),
              0)
        << ReadAll(dir / "gen.txt");
    std::string text = ReadAll(house);
    const auto at = text.find("\"duration\": ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find(',', at) - at, "\"duration\": 5");
    std::ofstream(house, std::ios::binary | std::ios::trunc) << text;

    ASSERT_EQ(WEXITSTATUS(std::system((program + "--check-levels " + house.string() + " >" + (dir / "check.txt").string() +
                                       " 2>&1").c_str())),
              0)
        << ReadAll(dir / "check.txt");
    EXPECT_NE(ReadAll(dir / "check.txt").find("house.json: ok, "), std::string::npos) << ReadAll(dir / "check.txt");
    EXPECT_NE(ReadAll(dir / "check.txt").find(", 5 s, "), std::string::npos) << ReadAll(dir / "check.txt");

    const std::string cmd = program + "--simulate 2 --mode hide --seed 9 --jobs 2 --level-file " + house.string() +
                            " --out " + (dir / "out").string() + " >" + (dir / "table.txt").string() + " 2>" +
                            (dir / "err.txt").string();
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << ReadAll(dir / "err.txt");
    const auto report = nlohmann::json::parse(ReadAll(dir / "out" / "balance.json"));
    ASSERT_EQ(report["rows"].size(), 1u);
    ASSERT_EQ(report["rows"][0]["results"].size(), 2u);
    // 5 s of hunt after the hiding countdown, where Level1 would last its 65.
    for (const auto& game : report["rows"][0]["results"]) EXPECT_LE(game["length"].get<double>(), 10.0) << game.dump();

    // A file that does not pass names its problem and fails the check.
    std::ofstream(dir / "broken.json") << "{\"duration\": 60}";
    EXPECT_EQ(WEXITSTATUS(std::system((program + "--check-levels " + house.string() + " " + (dir / "broken.json").string() +
                                       " >" + (dir / "check2.txt").string() + " 2>&1").c_str())),
              1);
    EXPECT_NE(ReadAll(dir / "check2.txt").find("broken.json: walls: missing"), std::string::npos) << ReadAll(dir / "check2.txt");
    fs::remove_all(dir);
}
