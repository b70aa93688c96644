// The balance report's figures from a fixture of known results, and the real lab run twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/lab/BalanceReport.h"
#include "app/lab/Simulation.h"

namespace fs = std::filesystem;
using app::lab::GameRecord;

namespace {

// Builds one finished game for the fixtures. A negative firstCatch stands for a game without a
// catch: Summarise leaves it out of the mean and ReportJson writes it as null. The catches all lie
// at the same point, because the tests look only at how many there are.
GameRecord Played(bool win, int length, double firstCatch, int rescues, int coins, int catches) {
    GameRecord g;
    // The length goes into the seed, so a game of length 60 gets 160 and one of 80 gets 180. Games
    // of different lengths can then be told apart by seed after a round trip through JSON.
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

// A file that is missing or cannot be opened reads as an empty string, with no error. Checks that
// search the text then fail by themselves, and the full disk test below uses the empty result as a
// sign that its script never ran.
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
        // The edge cases matter most here. With every game won the low end is n / (n + 1.96²), so
        // 10 of 10 gives 10 / 13.84 = 0.7225 and 1 of 1 gives 1 / 4.84 = 0.2065. With 0 games
        // there is nothing to divide by, and the interval must be the whole range 0 to 1.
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
    // The deviations from 75 are -15, -5, 5 and 15, their squares add up to 500, and 500 / 3 has
    // the root 12.9099. Dividing by the 4 games instead would give 11.18 and fail here.
    EXPECT_NEAR(row.lengthSd, 12.9099, 1e-4);  // sample deviation of 60..90
    ASSERT_TRUE(row.firstCatchMean);
    // The mean is (10 + 20 + 30) / 3 = 20. Were the -1 of the second game counted as a time, it
    // would be 59 / 4 = 14.75.
    EXPECT_DOUBLE_EQ(*row.firstCatchMean, 20.0) << "the game without a catch is left out";
    EXPECT_EQ(row.gamesWithCatch, 3);
    EXPECT_DOUBLE_EQ(row.rescuesPerGame, 1.0);
    // Per-game figures divide by all four games, the lost one and the one without a catch
    // included: coins (50 + 62 + 0 + 56) / 4 = 42, and caught (1 + 0 + 5 + 2) / 4 = 2.
    EXPECT_DOUBLE_EQ(row.coinsPerGame, 42.0);
    EXPECT_DOUBLE_EQ(row.caughtPerGame, 2.0);

    const std::string csv = app::lab::ReportCsv({row});
    // The leading line break demands that the row starts a line of its own below the header, and
    // the trailing one that no column follows. Fractions carry three decimals, so 12.9099 becomes
    // 12.910. A new or moved column must be changed here too.
    EXPECT_NE(csv.find("\nhide,2,4,3,0.750,0.301,0.954,75.000,12.910,20.000,1.000,42.000,2.000\n"), std::string::npos)
        << csv;
    const std::string table = app::lab::Table({row});
    EXPECT_NE(table.find("75.0% (30.1-95.4)"), std::string::npos) << table;
    const auto json = app::lab::ReportJson({row}, 9, 4);
    EXPECT_EQ(json["rows"][0]["results"].size(), 4u);
    EXPECT_TRUE(json["rows"][0]["results"][1]["firstCatch"].is_null());
    // A game's record reads back as written.
    const GameRecord back = GameRecord::FromJson(nlohmann::json::parse(row.results[2].ToJson().dump()));
    // Index 2 is the lost game of length 80, so this also holds Summarise to keeping the games in
    // the order given. The record passes through text rather than a JSON object in memory, as it
    // does when it is stored in a file.
    EXPECT_EQ(back.seed, row.results[2].seed);
    EXPECT_EQ(back.stats.catches.size(), 5u);
    EXPECT_FALSE(back.win);

    // No games and no catches: figures stay defined.
    const app::lab::BalanceRow empty = app::lab::Summarise("seek", 1, {});
    EXPECT_EQ(empty.games, 0);
    EXPECT_FALSE(empty.firstCatchMean);
    // With no games the rate, mean and deviation print as 0.000 and the interval as 0.000 to
    // 1.000. The first catch is an empty field, seen as the two commas at the end, so that it
    // cannot be read as a catch at second 0.
    EXPECT_NE(app::lab::ReportCsv({empty}).find("\nseek,1,0,0,0.000,0.000,1.000,0.000,0.000,,"), std::string::npos);
}

TEST(BalanceReport, GameSeedsComeFromTheRunSeedAndTheIndex) {
    EXPECT_EQ(app::lab::SeedOf(9, 0), app::lab::SeedOf(9, 0));
    EXPECT_NE(app::lab::SeedOf(9, 0), app::lab::SeedOf(9, 1));
    EXPECT_NE(app::lab::SeedOf(9, 0), app::lab::SeedOf(10, 0));
}

// The program with `args`, its output in the test's folder; the exit code.
int RunProgram(const fs::path& dir, const std::string& args) {
    // The lab's workers and picture children run without leak checks here: the pictures draw
    // through the software GL driver, and LeakSanitizer's own tracer has crashed at such a
    // child's exit on a loaded machine ("Tracer caught signal 11"), which says nothing about
    // the report. The program tests check the game's leaks with the program run alone.
    const std::string cmd = std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ") + HS_BINARY_DIR +
                            "/src/app/hideandseek " + args + " >" + (dir / "table.txt").string() + " 2>" +
                            (dir / "err.txt").string();
    // The folder has to exist before the command starts, since the shell opens table.txt and
    // err.txt in it before it runs the program. Each call overwrites both files, so a caller must
    // read what it needs before the next run.
    fs::create_directories(dir);
    return WEXITSTATUS(std::system(cmd.c_str()));
}

// The same seed twice: once whole, once in three shards merged afterwards.
TEST(BalanceLab, TwoRunsWithTheSameSeedWriteTheSameReport) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The removal that follows clears what a stopped run with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string run = "--simulate 4 --level 1 --mode hide --seed 9 --jobs 2";
    ASSERT_EQ(RunProgram(dir, run + " --out " + (dir / "run0").string()), 0) << ReadAll(dir / "err.txt");
    EXPECT_NE(ReadAll(dir / "err.txt").find("4/4 games"), std::string::npos) << "the progress bar";
    // Taken now, because the shard runs below write their own output over table.txt.
    const std::string table = ReadAll(dir / "table.txt");
    std::string shards;
    for (int k = 1; k <= 3; ++k) {
        const fs::path out = dir / ("shard" + std::to_string(k));
        ASSERT_EQ(RunProgram(dir, run + " --shard " + std::to_string(k) + "/3 --out " + out.string()), 0)
            << ReadAll(dir / "err.txt");
        EXPECT_TRUE(fs::exists(out / app::lab::ShardFileName(k, 3)));
        EXPECT_FALSE(fs::exists(out / "balance.json")) << "a shard writes no report";
        // Each name brings its own leading space, so the list can be put straight after --merge
        // and extended with one more folder.
        shards += " " + out.string();
    }
    // err.txt holds only the last run of the loop, the one for k = 3, so the total of 1 is that
    // shard's share of the four games.
    EXPECT_NE(ReadAll(dir / "err.txt").find("1/1 games"), std::string::npos) << "shard 3 of 3 plays game 3 of 4";
    ASSERT_EQ(RunProgram(dir, "--merge" + shards + " --jobs 2 --out " + (dir / "run1").string()), 0)
        << ReadAll(dir / "err.txt");
    // The whole run's output goes on with a closing part that begins "4 games in", which the merge
    // does not print. The expected text is therefore cut there, at the last place where those
    // words occur.
    EXPECT_EQ(ReadAll(dir / "table.txt"), table.substr(0, table.rfind("4 games in"))) << "the table as a whole run's";
    const std::string json[2] = {ReadAll(dir / "run0" / "balance.json"), ReadAll(dir / "run1" / "balance.json")};
    // Compared as text, not as parsed JSON, so the order of games and the way numbers are written
    // must also match between a whole run and a merged one.
    EXPECT_EQ(json[0], json[1]);
    EXPECT_EQ(ReadAll(dir / "run0" / "balance.csv"), ReadAll(dir / "run1" / "balance.csv"));
    if (std::getenv("DISPLAY")) {
        EXPECT_TRUE(fs::exists(dir / "run1" / "balance-Level1-hide.png"));
    }

    // Shards that do not make one run are refused, and nothing is written.
    EXPECT_EQ(RunProgram(dir, "--merge " + (dir / "shard1").string() + " " + (dir / "shard3").string() + " --out " +
                                  (dir / "bad").string()),
              2);
    EXPECT_NE(ReadAll(dir / "err.txt").find("shard(s) 2 of 3 missing"), std::string::npos) << ReadAll(dir / "err.txt");
    EXPECT_EQ(RunProgram(dir, "--merge" + shards + " " + (dir / "shard2").string() + " --out " + (dir / "bad").string()), 2);
    EXPECT_NE(ReadAll(dir / "err.txt").find("shard 2 given twice"), std::string::npos) << ReadAll(dir / "err.txt");
    {
        auto other = nlohmann::json::parse(ReadAll(dir / "shard2" / app::lab::ShardFileName(2, 3)));
        // From here on shard 2's file is spoiled on disk, so any check that needs three good
        // shards has to come before this. The seed no longer matches the 9 of the other two
        // shards.
        other["seed"] = 10;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the merge below reads it.
        std::ofstream(dir / "shard2" / app::lab::ShardFileName(2, 3)) << other.dump();
    }
    EXPECT_EQ(RunProgram(dir, "--merge" + shards + " --out " + (dir / "bad").string()), 2);
    EXPECT_NE(ReadAll(dir / "err.txt").find("a shard of another run"), std::string::npos) << ReadAll(dir / "err.txt");
    std::ofstream(dir / "shard2" / app::lab::ShardFileName(2, 3)) << "{\"shard\": 2,";
    EXPECT_EQ(RunProgram(dir, "--merge" + shards + " --out " + (dir / "bad").string()), 2);
    // All the refused merges above were given the same output folder, so this one check covers
    // every one of them.
    EXPECT_FALSE(fs::exists(dir / "bad" / "balance.json"));
    // Parsed from the text read earlier, which the changes to the shard files do not touch.
    const auto report = nlohmann::json::parse(json[0]);
    ASSERT_EQ(report["rows"].size(), 1u);
    EXPECT_EQ(report["rows"][0]["mode"], "hide");
    EXPECT_EQ(report["rows"][0]["level"], 1);
    EXPECT_EQ(report["rows"][0]["games"], 4);
    EXPECT_EQ(report["rows"][0]["results"].size(), 4u);
    EXPECT_NE(table.find("hide  1           4"), std::string::npos) << table;
    // Each of the two workers played two games, one after the other in its process; the second
    // game of each is the game a process of its own plays.
    for (const int index : {2, 3}) {
        const auto& result = report["rows"][0]["results"][index];
        ASSERT_EQ(RunProgram(dir, "--fast --autoplay --games 1 --mode hide --level 1 --frames 72000 --lab-worker --seed " +
                                      std::to_string(app::lab::SeedOf(9, index)) + " --data-dir " +
                                      (dir / ("alone" + std::to_string(index))).string()),
                  0)
            << ReadAll(dir / "err.txt");
        // The digest stands for how the game went. If anything carried over from the worker's
        // first game into its second, the game played alone from the same seed would print another
        // digest.
        EXPECT_NE(ReadAll(dir / "table.txt").find("digest " + result["digest"].get<std::string>()), std::string::npos)
            << "game " << index + 1 << ": " << ReadAll(dir / "table.txt");
    }
    EXPECT_NE(ReadAll(dir / "run0" / "balance.csv").find("mode,level,games,wins,win_rate"), std::string::npos);
    if (std::getenv("DISPLAY")) {
        EXPECT_TRUE(fs::exists(dir / "run0" / "balance-Level1-hide.png"));
        // One picture child draws every J-th row from its own: here rows 0 and 2 of three.
        auto three = report;
        for (const int level : {2, 3}) {
            // The added rows are copies of row 0 with only the level changed, which is enough
            // because the picture's file name is made from level and mode. The rows become levels
            // 1, 2 and 3 at indexes 0, 1 and 2.
            three["rows"].push_back(report["rows"][0]);
            three["rows"].back()["level"] = level;
        }
        fs::create_directories(dir / "three");
        std::ofstream(dir / "three" / "balance.json") << three.dump();
        ASSERT_EQ(RunProgram(dir, "--lab-picture 0 --jobs 2 --out " + (dir / "three").string()), 0) << ReadAll(dir / "err.txt");
        EXPECT_TRUE(fs::exists(dir / "three" / "balance-Level1-hide.png"));
        EXPECT_FALSE(fs::exists(dir / "three" / "balance-Level2-hide.png")) << "row 1 is the other child's";
        EXPECT_TRUE(fs::exists(dir / "three" / "balance-Level3-hide.png"));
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
        // err.txt is shared by the three runs and overwritten by each, so it is read here for the
        // message, while every run keeps a table and a report folder under its own name.
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err.txt");
        return ReadAll(out / "balance.json");
    };
    const std::string first = run("novice0", " --bot novice");
    const std::string second = run("novice1", " --bot novice");
    const std::string expert = run("expert", "");
    EXPECT_EQ(first, second) << "a seed's novice games are the same games";
    const auto novice = nlohmann::json::parse(first);
    const auto plain = nlohmann::json::parse(expert);
    // One game with --mode both gives two rows, one for each side, and each row holds a single
    // result. That is why index 0 is enough below.
    ASSERT_EQ(novice["rows"].size(), 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(novice["rows"][r]["bot"], "novice");
        EXPECT_FALSE(plain["rows"][r].contains("bot")) << "a run without --bot reads as before";
    }
    // The workers were told: the same seeds, played differently.
    int same = 0;
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(novice["rows"][r]["results"][0]["seed"], plain["rows"][r]["results"][0]["seed"]);
        // Adds 1 for each row whose novice and plain games have equal digests. With the seeds just
        // shown to be equal, a sum of 0 means that the bot setting alone changed both games.
        same += novice["rows"][r]["results"][0]["digest"] == plain["rows"][r]["results"][0]["digest"];
    }
    EXPECT_EQ(same, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the table begins with the bot column. The CSV check below works the same way.
    EXPECT_EQ(ReadAll(dir / "novice0.txt").rfind("bot    mode  level", 0), 0u) << ReadAll(dir / "novice0.txt");
    EXPECT_NE(ReadAll(dir / "novice0.txt").find("\nnovice seek  1"), std::string::npos);
    EXPECT_EQ(ReadAll(dir / "novice0" / "balance.csv").rfind("bot,mode,level,", 0), 0u);
    EXPECT_NE(ReadAll(dir / "novice0" / "balance.csv").find("\nnovice,hide,1,1,"), std::string::npos);
    fs::remove_all(dir);
}
namespace {

struct LabRun {
    int status;
    std::string out, err;
};

// The real lab, without leak checks for its children (see above), in `dir`.
LabRun Lab(const fs::path& dir, const std::string& args, const std::string& env = "") {
    fs::create_directories(dir);
    // The env text is placed before the command as a shell assignment such as TMPDIR=/x, so it
    // holds for this one run only. When it is empty, just a leading space remains.
    const std::string cmd = env + " ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + HS_BINARY_DIR +
                            "/src/app/hideandseek " + args + " >" + (dir / "out.txt").string() + " 2>" +
                            (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    // The exit code has a meaning only if the command ended normally. Otherwise -1 is returned,
    // which equals none of the expected codes, so a crash cannot pass for a refusal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir / "out.txt"), ReadAll(dir / "err.txt")};
}

}  // namespace

// Bad requests and surroundings end the lab with a reason, never an abort, and leave an
// earlier report alone.
TEST(BalanceLab, BadRequestsFailWithAReason) {
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "a-file") << "x";
    // The first case names no mode and so asks for two rows: 2 x 2147483647 = 4294967294, more
    // than a 32-bit int can hold. The message must show the true product, so the limit has to be
    // checked on a wider count. The quotes around the last TMPDIR stop the shell from splitting
    // the path at its tab.
    const struct {
        const char* name;
        std::string args, env;
        int status;
        std::string reason;
    } cases[] = {
        {"more games than a run plays", "--simulate 2147483647 --level 1 --out " + (dir / "out").string(), "", 2,
         "hideandseek: --simulate: 4294967294 games in one run (2147483647 for each of 2 rows), at most 100000"},
        {"TMPDIR a file", "--simulate 1 --level 1 --mode hide --out " + (dir / "out").string(),
         "TMPDIR=" + (dir / "a-file").string(), 2,
         "hideandseek: --simulate: no temporary folder (TMPDIR=" + (dir / "a-file").string() + ": Not a directory)"},
        {"--out a file", "--simulate 1 --level 1 --mode hide --out " + (dir / "a-file").string(), "", 2,
         "hideandseek: --out: cannot create"},
        {"TMPDIR with a tab", "--simulate 1 --level 1 --mode hide --out " + (dir / "out").string(),
         "TMPDIR='" + (dir / "tab\there").string() + "'", 2,
         "hideandseek: --simulate: the temporary folder's path has a tab or a line break (TMPDIR)"},
    };
    // The folder really exists, so the refusal can only be due to the tab in its name and not to a
    // missing folder.
    fs::create_directories(dir / "tab\there");
    for (const auto& c : cases) {
        const LabRun run = Lab(dir / "run", c.args, c.env);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
    }

    // The picture step reads the report, which is a file like any other.
    const fs::path report = dir / "report";
    fs::create_directories(report);
    // The row has no braces of its own, so each case below can wrap it and add fields. The case
    // with a bad figure keeps only the part from winLow on and writes winRate itself, so that the
    // key appears once.
    const std::string row = R"("mode":"hide","level":1,"games":1,"winRate":0,"winLow":0,"winHigh":1,"lengthMean":1,)"
                            R"("lengthSd":0,"rescuesPerGame":0,"coinsPerGame":0,"caughtPerGame":0)";
    const struct {
        const char* name;
        std::string text, reason;
    } reports[] = {
        {"not json", "{\"rows\":[", "parse error"},
        {"nested deep", std::string(100000, '['), "nested deeper than"},
        {"no rows", "{}", "key 'rows' not found"},
        {"a game not an object", "{\"rows\":[{" + row + ",\"results\":[1,2]}]}", "a game of 'results' is not an object"},
        {"a figure not a number", "{\"rows\":[{\"winRate\":\"x\"," + row.substr(row.find("\"winLow\"")) + ",\"mode\":\"hide\",\"level\":1,\"games\":1,\"results\":[]}]}",
         "is not a number"},
        {"a strange mode", R"({"rows":[{"mode":"../../x","level":1,"results":[]}]})", "'mode' is not hide, seek or still"},
    };
    for (const auto& r : reports) {
        std::ofstream(report / "balance.json", std::ios::trunc) << r.text;
        const LabRun run = Lab(dir / "run", "--lab-picture 0 --out " + report.string());
        // An unreadable report ends with 1, while the refused requests above end with 2.
        EXPECT_EQ(run.status, 1) << r.name << ": " << run.err;
        EXPECT_NE(run.err.find(r.reason), std::string::npos) << r.name << ": " << run.err;
        // The only entry allowed is balance.json itself. The run's own output goes to another
        // folder, since it would otherwise be counted here.
        EXPECT_EQ(std::distance(fs::directory_iterator(report), fs::directory_iterator()), 1) << r.name << ": a picture";
    }

    // A full disk under --out: the report of the run before stays whole.
    const fs::path full = dir / "full";
    fs::create_directories(full);
    // The 16 KiB disk is filled exactly, assuming pages of 4 KiB: one for each OLD file and two
    // for the 8192 bytes of fill. The mount is seen only inside this shell, so the script itself
    // must copy out the status, the file contents and the listing, all to places outside the full
    // disk.
    const std::string inner = "mount -t tmpfs -o size=16k tmpfs " + full.string() + " && echo OLD > " + full.string() +
                              "/balance.json && echo OLD > " + full.string() + "/balance.csv && head -c 8192 /dev/zero > " +
                              full.string() + "/fill && ASAN_OPTIONS=detect_leaks=0 " + HS_BINARY_DIR +
                              "/src/app/hideandseek --simulate 1 --level 1 --mode hide --jobs 1 --out " + full.string() +
                              " >/dev/null 2>" + (dir / "full-err.txt").string() + "; echo $? > " +
                              (dir / "full-status").string() + "; cat " + full.string() + "/balance.json " +
                              full.string() + "/balance.csv > " + (dir / "full-after").string() + "; ls -a " +
                              full.string() + " > " + (dir / "full-listing").string();
    // unshare gives the script a user and mount namespace in which it may mount without being
    // root. The single quotes keep the outer shell from expanding $?, so the inner text must not
    // contain any. Where the namespaces are refused the script never starts and full-status does
    // not exist.
    if (std::system(("unshare -rm sh -c '" + inner + "'").c_str()) != 0 || ReadAll(dir / "full-status").empty()) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no mount namespace here for a full disk";
    }
    EXPECT_EQ(ReadAll(dir / "full-status"), "1\n") << ReadAll(dir / "full-err.txt");
    EXPECT_NE(ReadAll(dir / "full-err.txt").find("cannot write the report: " + full.string() + "/balance.json: No space left"),
              std::string::npos)
        << ReadAll(dir / "full-err.txt");
    EXPECT_EQ(ReadAll(dir / "full-after"), "OLD\nOLD\n");
    // The listing includes hidden names, so a half-written temporary file would show up whatever
    // it is called.
    EXPECT_EQ(ReadAll(dir / "full-listing"), ".\n..\nbalance.csv\nbalance.json\nfill\n") << "a temporary file was left";
    fs::remove_all(dir);
}

// SIGINT or SIGTERM while the games run: the workers are stopped, the temporary folders go,
// and the games finished so far are the report, marked partial.
class LabStopSignal : public ::testing::TestWithParam<int> {};

TEST_P(LabStopSignal, KeepsTheFinishedGamesAsAPartialReport) {
    const int sig = GetParam();
    // Both signals can be tested within one process, so the process id alone would not keep their
    // folders apart.
    const fs::path dir = fs::temp_directory_path() / ("balance-lab-stop-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(sig));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    // With exec the shell is replaced by env and env by the program, so the forked process id is
    // the lab's own. Without it the signal could end the shell and leave the lab running.
    const std::string cmd = "exec env TMPDIR=" + (dir / "tmp").string() + " ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
                            HS_BINARY_DIR + "/src/app/hideandseek --simulate 40 --level 1 --mode hide --seed 3 --jobs 2 --out " +
                            (dir / "out").string() + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Until the progress bar counts a finished game.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    bool oneDone = false;
    while (!oneDone && std::chrono::steady_clock::now() < deadline) {
        const std::string err = ReadAll(dir / "err.txt");
        // The leading space stops 1/40 from matching inside 21/40. The count ends at 39, because
        // after 40 of 40 there would be nothing left to interrupt.
        for (int n = 1; n < 40 && !oneDone; ++n) oneDone = err.find(" " + std::to_string(n) + "/40 games") != std::string::npos;
        if (!oneDone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked only after the child has been signalled and waited for. A failed ASSERT leaves the
    // test at once, and doing so earlier would leave the lab running.
    ASSERT_TRUE(oneDone) << ReadAll(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    // The lab must catch the signal and exit by itself with the shell's usual code, 130 for SIGINT
    // (2) and 143 for SIGTERM (15). Death by the signal's default action is already ruled out by
    // the check above.
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << ReadAll(dir / "err.txt");
    EXPECT_NE(ReadAll(dir / "err.txt").find("the report is partial"), std::string::npos) << ReadAll(dir / "err.txt");
    const auto report = nlohmann::json::parse(ReadAll(dir / "out" / "balance.json"));
    EXPECT_EQ(report["partial"], true);
    const int games = report["rows"][0]["games"].get<int>();
    EXPECT_GE(games, 1);
    EXPECT_LT(games, 40);
    EXPECT_EQ(report["rows"][0]["results"].size(), static_cast<std::size_t>(games));
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "a temporary folder was left";
    // No worker lives on: none of the processes plays in the lab's folders.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // Entries that are not processes, and processes that end during the walk, read as empty
        // and match nothing. The arguments are separated by zero bytes, which the string search
        // passes over.
        const std::string line = ReadAll(entry.path() / "cmdline");
        EXPECT_EQ(line.find((dir / "tmp").string()), std::string::npos) << "a worker lives on: " << entry.path();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, LabStopSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });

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
    // Replaces the text from the key up to the next comma, so "duration": 60, becomes "duration":
    // 5, with the comma kept. This relies on another key following the duration.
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
    // A good file is given together with the broken one, so one failure is enough to make the
    // whole check end with 1.
    EXPECT_EQ(WEXITSTATUS(std::system((program + "--check-levels " + house.string() + " " + (dir / "broken.json").string() +
                                       " >" + (dir / "check2.txt").string() + " 2>&1").c_str())),
              1);
    EXPECT_NE(ReadAll(dir / "check2.txt").find("broken.json: walls: missing"), std::string::npos) << ReadAll(dir / "check2.txt");
    fs::remove_all(dir);
}
