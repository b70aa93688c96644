/*
 * Pins down which argument lists are accepted, which options they fill in, and how the rest are
 * refused. The first test hands ParseCommandLine valid lists and reads the returned options,
 * defaults included; the second hands it bad lists and looks for a piece of text in the UsageError
 * it throws. The lists hold only the arguments, with no program name in front. The two tests
 * belong together: a rule such as an option needing another shows up as a working pair in the
 * first and as a message in the second, so a changed rule usually touches both.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "gameplay/core/framework/LevelList.h"

using app::ParseCommandLine;

TEST(CommandLine, ParsesTheGameFlags) {
    const auto o = ParseCommandLine({"--fast", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--mode",
                                     "seek", "--level", "2", "--autoplay", "--settings", "s.json", "--games", "3"});
    EXPECT_TRUE(o.fast);
    // No --headless was given: --fast turns it on by itself.
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.mode, "seek");
    EXPECT_EQ(o.level, 2);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.games, 3);
    // Zero can only come from leaving the option out, since an explicit --games 0 is refused.
    EXPECT_EQ(ParseCommandLine({}).games, 0) << "no limit by default";
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--headless", "--seconds", "2.5"}).seconds, 2.5);
    // Accepted because nothing here turns the window off; with --fast the same option is refused.
    EXPECT_EQ(ParseCommandLine({"--frames", "30", "--screenshot", "a.png", "--draw-every", "10"}).drawEvery, 10);
    EXPECT_EQ(ParseCommandLine({}).drawEvery, 0);
    EXPECT_EQ(ParseCommandLine({"--autoplay", "--record", "g.replay"}).record, "g.replay");
    // Recording allows an explicit count of one, while two is an error.
    EXPECT_EQ(ParseCommandLine({"--record", "g.replay", "--games", "1"}).games, 1) << "one game is one file";
    // The comma-separated values are frame steps in microseconds, kept in the order given, here 9
    // ms and then 25 ms.
    EXPECT_EQ(ParseCommandLine({"--record", "g", "--lab-steps", "9000,25000"}).labSteps,
              (std::vector<std::uint32_t>{9000, 25000}));
    EXPECT_EQ(ParseCommandLine({"--fast", "--replay", "g.replay"}).replay, "g.replay");
    // The values "both" and "all" are valid only together with --simulate.
    const auto lab = ParseCommandLine(
        {"--simulate", "100", "--mode", "both", "--level", "all", "--jobs", "8", "--seed", "9", "--out", "rep"});
    EXPECT_EQ(lab.simulate, 100);
    EXPECT_EQ(lab.mode, "both");
    EXPECT_TRUE(lab.allLevels);
    // With "all" the choice is held in allLevels and level stays unset, so a reader has to look at
    // allLevels first.
    EXPECT_FALSE(lab.level);
    EXPECT_EQ(lab.jobs, 8);
    EXPECT_EQ(lab.out, "rep");
    EXPECT_FALSE(lab.still);
    EXPECT_TRUE(ParseCommandLine({"--simulate", "2", "--still"}).still);
    EXPECT_EQ(ParseCommandLine({"--simulate", "2", "--level", "3", "--mode", "seek"}).level, 3);
    // The default is kept as an empty string, which differs from typing "expert" even though both
    // mean the same bot.
    EXPECT_EQ(ParseCommandLine({"--autoplay"}).bot, "") << "the expert, unnamed";
    EXPECT_EQ(ParseCommandLine({"--autoplay", "--bot", "novice"}).bot, "novice");
    EXPECT_EQ(ParseCommandLine({"--simulate", "2", "--bot", "expert"}).bot, "expert");
    // K counts from 1, so 3/8 is the third of eight shards and 8/8 would be the last; 0/2 and 3/2
    // are both refused.
    const auto shard = ParseCommandLine({"--simulate", "2", "--shard", "3/8"});
    EXPECT_EQ(shard.shard, 3);
    EXPECT_EQ(shard.shards, 8);
    // --merge takes the plain arguments after it until the next option, so "a" and "b/c" are
    // folders and --out ends the list. --out and --jobs work here without --simulate.
    const auto merge = ParseCommandLine({"--merge", "a", "b/c", "--out", "rep", "--jobs", "2"});
    EXPECT_EQ(merge.merge, (std::vector<std::string>{"a", "b/c"}));
    EXPECT_EQ(merge.out, "rep");
    EXPECT_EQ(merge.jobs, 2);
    const auto check = ParseCommandLine({"--check-levels", "a.json", "b/c.json", "--settings", "s.json"});
    EXPECT_TRUE(check.checkLevels);
    EXPECT_EQ(check.checkFiles, (std::vector<std::string>{"a.json", "b/c.json"}));
    EXPECT_EQ(check.settingsFile, "s.json");
    // An empty list is allowed here and has a meaning of its own, whereas --merge without folders
    // is an error.
    EXPECT_TRUE(ParseCommandLine({"--check-levels"}).checkFiles.empty()) << "the game's levels";
    // Both --seed and --out are required in this mode.
    const auto gen = ParseCommandLine({"--generate-level", "--seed", "7", "--out", "h.json"});
    EXPECT_TRUE(gen.generateLevel);
    EXPECT_EQ(gen.seed, 7u);
    EXPECT_EQ(gen.out, "h.json");
    EXPECT_EQ(ParseCommandLine({"--simulate", "2", "--level-file", "h.json"}).levelFile, "h.json");
    const auto make = ParseCommandLine({"--make-levels", "27", "--seed", "500", "--out", "new", "--level", "4",
                                        "--lab-games", "50", "--jobs", "15"});
    EXPECT_EQ(make.makeLevels, 27);
    EXPECT_EQ(make.seed, 500u);
    EXPECT_EQ(make.out, "new");
    // The same --level option that picks the level to play elsewhere gives a starting number here.
    EXPECT_EQ(make.level, 4) << "the first kept level's number";
    EXPECT_EQ(make.labGames, 50);
    EXPECT_EQ(make.jobs, 15);
    // The default number of lab games when --lab-games is left out.
    EXPECT_EQ(ParseCommandLine({"--make-levels", "1", "--seed", "1", "--out", "d"}).labGames, 100);
}

TEST(CommandLine, BadArgumentsNameTheArgument) {
    // One past the levels the game found.
    const std::string last = std::to_string(LevelList::Count()), beyond = std::to_string(LevelList::Count() + 1);
    // Each case pairs an argument list with text the message must contain. A short text such as
    // "--frames" only requires the argument to be named; a longer one fixes the reason too. When
    // two options clash, the text also fixes which one is blamed: recording while replaying is
    // reported against --record. The level case is built from the count, so with 30 levels it
    // passes 31 and expects "31 is not a level (1..30 or all)". Give a new case at least one
    // argument, because the failure report reads the first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "'--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames: 'ten'"},
        {{"--frames", "0"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seed", "12x"}, "--seed"},
        {{"--mode", "run"}, "--mode"},
        {{"--level", "0"}, "--level"},
        {{"--games", "0"}, "--games: must be 1 or more"},
        {{"--games", "two"}, "--games: 'two'"},
        {{"--headless", "--frames", "3", "--screenshot", "a.png"}, "--screenshot"},
        {{"--screenshot", "a.png"}, "--screenshot"},
        {{"--draw-every", "0"}, "--draw-every: must be 1 or more"},
        {{"--fast", "--draw-every", "5"}, "--draw-every: needs a window"},
        {{"--data-dir", ""}, "--data-dir: the path is empty"},
        {{"--settings", ""}, "--settings: the path is empty"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay: the path is empty"},
        {{"--record", "a", "--replay", "b"}, "--record: cannot record while replaying"},
        {{"--replay", "b", "--seed", "3"}, "--replay: the file gives"},
        {{"--record", "a", "--games", "2"}, "--record: records one game; drop --games or give --games 1"},
        {{"--lab-steps", "16667,0", "--record", "a"}, "--lab-steps: a step must be 1 to 1000000 microseconds"},
        {{"--lab-steps", "16667"}, "--lab-steps: needs --record"},
        {{"--fast", "--lab-queue"}, "--lab-queue: needs --lab-worker"},
        {{"--replay", "b", "--autoplay"}, "--replay: the file gives"},
        {{"--simulate", "0"}, "--simulate: must be 1 or more games"},
        {{"--simulate", "x"}, "--simulate: 'x'"},
        {{"--simulate", "4", "--jobs", "0"}, "--jobs: must be 1 to 256"},
        {{"--simulate", "4", "--level", beyond}, "--level: " + beyond + " is not a level (1.." + last + " or all)"},
        {{"--simulate", "4", "--mode", "all"}, "--mode: 'all' is not hide or seek"},
        {{"--simulate", "4", "--out", ""}, "--out: the path is empty"},
        {{"--simulate", "4", "--games", "2"}, "--simulate: cannot be combined with --games"},
        {{"--simulate", "4", "--replay", "f"}, "--simulate: cannot be combined with --replay"},
        {{"--mode", "both"}, "--mode: 'both' needs --simulate"},
        {{"--level", "all"}, "--level: 'all' needs --simulate"},
        {{"--jobs", "2"}, "--jobs: needs --simulate"},
        {{"--out", "d"}, "--out: needs --simulate"},
        {{"--still"}, "--still: needs --simulate"},
        {{"--autoplay", "--bot", "pro"}, "--bot: 'pro' is not novice or expert"},
        {{"--bot", "novice"}, "--bot: needs --autoplay or --simulate"},
        {{"--shard", "1/2"}, "--shard: needs --simulate"},
        {{"--simulate", "4", "--shard", "2"}, "--shard: expected K/N"},
        {{"--simulate", "4", "--shard", "0/2"}, "--shard: K must be 1 to N"},
        {{"--simulate", "4", "--shard", "3/2"}, "--shard: K must be 1 to N"},
        {{"--simulate", "4", "--shard", "1/x"}, "--shard: 'x'"},
        {{"--merge"}, "--merge: give the shards' folders"},
        {{"--merge", "--out", "d"}, "--merge: give the shards' folders"},
        {{"--merge", "a", "--seed", "3"}, "--merge: cannot be combined with --seed"},
        {{"--simulate", "4", "--merge", "a"}, "--simulate: cannot be combined with --merge"},
        {{"--generate-level", "--out", "h.json"}, "--generate-level: give --seed S"},
        {{"--generate-level", "--seed", "3"}, "--generate-level: give --out FILE"},
        {{"--generate-level", "--seed", "3", "--out", "h", "--simulate", "2"}, "--generate-level: runs on its own"},
        {{"--level-file", "h.json"}, "--level-file: needs --simulate"},
        {{"--make-levels", "3", "--out", "d"}, "--make-levels: give --seed S"},
        {{"--make-levels", "3", "--seed", "1"}, "--make-levels: give --out DIR"},
        {{"--make-levels", "0", "--seed", "1", "--out", "d"}, "--make-levels: must be 1 to 1000 levels"},
        {{"--make-levels", "3", "--seed", "1", "--out", "d", "--simulate", "5"}, "--make-levels: cannot be combined with --simulate"},
        {{"--make-levels", "3", "--seed", "1", "--out", "d", "--mode", "hide"}, "--make-levels: cannot be combined with --mode"},
        {{"--make-levels", "3", "--seed", "1", "--out", "d", "--lab-games", "0"}, "--lab-games: must be 1 to 10000"},
        {{"--simulate", "5", "--lab-games", "20"}, "--lab-games: needs --make-levels"},
        {{"--simulate", "2", "--level-file", ""}, "--level-file: the path is empty"},
        {{"--simulate", "2", "--level-file", "h.json", "--level", "all"}, "--level-file: the lab plays the file as level 1"},
    };
    // Failures here are not fatal, so one run reports every case that went wrong.
    for (const auto& [args, expected] : cases) {
        try {
            ParseCommandLine(args);
            // Reached only when the parser returned without throwing, so a list that should be
            // refused cannot pass silently.
            ADD_FAILURE() << "accepted " << args[0] << " " << expected;
        } catch (const app::UsageError& e) {
            // A substring search, so wording around the expected text may change freely. Only
            // UsageError is caught; another exception type would leave the loop and fail the test.
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}
