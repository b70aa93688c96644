// Replays: the file's text round trip and its refusals, and the real program recording a game
// and playing it back to the same digest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/lab/GameDigest.h"
#include "app/lab/Replay.h"
#include "engine/core/Clock.h"

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;
using app::lab::Replay;
using app::lab::ReplayError;
using app::lab::ReplayFrame;
using nlohmann::json;

namespace {

Replay SmallReplay() {
    Replay r;
    r.version = "1.0";
    r.seed = 18446744073709551557ULL;  // the largest 64-bit prime: the seed keeps all its bits
    r.mode = "seek";
    r.level = 3;
    r.digest = "0123456789abcdef";
    // A run on the real clock: the game started on the run's fourth frame, so nine steps.
    r.start = 4;
    r.steps = {254631, 16667, 16667, 16667, 20000, 16667, 3, 3, 16700};
    r.screen = {1080, 1920};
    r.frames.resize(6);
    r.frames[1].held = r.frames[2].held = true;
    r.frames[1].stick = r.frames[2].stick = {0.6f, -0.8f};
    r.frames[3].held = true;
    r.frames[3].stick = {0.1234567f, 0.9f};
    r.frames[4].help = true;
    r.frames[4].pointers.push_back({engine::PointerPhase::Down, {12.5f, 300.25f}, 0});
    r.frames[5].keys.emplace_back(engine::Key::Left, true);
    r.frames[5].keys.emplace_back(engine::Key::Space, false);
    r.frames[2].pad = r.frames[3].pad = {0.0f, 0.75f};  // a game controller's stick, pushed up
    return r;
}

// Rewrites the body of a replay text and, when asked, its checksum to match.
std::string Edited(const Replay& r, void (*edit)(json&), bool fixChecksum) {
    // The edit receives only the `replay` body, not the checksum beside it. Going through json
    // again gives compact text, which the checksum depends on.
    json file = json::parse(app::lab::ReplayToText(r));
    edit(file["replay"]);
    if (fixChecksum) {
        // The checksum covers the compact dump of the body alone. Without this step the stored
        // value still belongs to the unedited body, and the reader stops there before it looks at
        // the edited field.
        const std::string body = file["replay"].dump();
        file["checksum"] = app::lab::DigestHex(app::lab::Fnv1a(body.data(), body.size()));
    }
    return file.dump();
}

bool Same(const ReplayFrame& a, const ReplayFrame& b) {
    if (a.held != b.held || a.stick != b.stick || a.help != b.help || a.keys != b.keys || a.pad != b.pad ||
        a.pointers.size() != b.pointers.size())
        return false;
    for (std::size_t i = 0; i < a.pointers.size(); ++i)
        if (a.pointers[i].phase != b.pointers[i].phase || a.pointers[i].position != b.pointers[i].position ||
            a.pointers[i].pointerId != b.pointers[i].pointerId)
            return false;
    return true;
}

std::string ReadFileText(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ReplayFile, RoundTripKeepsEveryFrame) {
    const Replay r = SmallReplay();
    const Replay back = app::lab::ReplayFromText(app::lab::ReplayToText(r), "t", "1.0");
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.mode, "seek");
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.digest, r.digest);
    EXPECT_EQ(back.start, 4u);
    EXPECT_EQ(back.steps, r.steps);
    EXPECT_EQ(back.screen, r.screen);
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (std::size_t i = 0; i < r.frames.size(); ++i) EXPECT_TRUE(Same(back.frames[i], r.frames[i])) << "frame " << i;
    // Equal neighbouring frames and steps are stored once.
    const json body = json::parse(app::lab::ReplayToText(r))["replay"];
    EXPECT_EQ(body["stick"].size(), 4u);
    EXPECT_EQ(body["pad"].dump(), "[[2],[2,0.0,0.75],[2]]");
    // A game without a pad stores none, and a file without one reads as a pad at rest.
    Replay noPad = r;
    for (ReplayFrame& f : noPad.frames) f.pad = glm::vec2(0.0f);
    EXPECT_FALSE(json::parse(app::lab::ReplayToText(noPad))["replay"].contains("pad"));
    for (const ReplayFrame& f : app::lab::ReplayFromText(app::lab::ReplayToText(noPad), "t", "1.0").frames)
        EXPECT_EQ(f.pad, glm::vec2(0.0f));
    EXPECT_EQ(body["steps"].dump(), "[254631,[3,16667],20000,16667,[2,3],16700]");
    // The virtual clock's runs keep their frame length and need no steps.
    Replay fixed = r;
    fixed.steps.clear();
    fixed.frameSeconds = 0.02;
    const Replay fixedBack = app::lab::ReplayFromText(app::lab::ReplayToText(fixed), "t", "1.0");
    EXPECT_TRUE(fixedBack.steps.empty());
    EXPECT_DOUBLE_EQ(fixedBack.frameSeconds, 0.02);
}

TEST(ReplayFile, RefusesForeignAndDamagedFilesWithTheReason) {
    const Replay r = SmallReplay();
    const std::string good = app::lab::ReplayToText(r);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"other version", good, "recorded by version 1.0, this is version 2.0"},
        {"cut short", good.substr(0, good.size() / 2), "damaged replay"},
        {"not json", "\x01\x02garbage", "damaged replay"},
        {"another file", R"({"levels":[1,2,3]})", "not a replay file"},
        {"a number changed", Edited(r, [](json& b) { b["stick"][1][1] = 0.5; }, false),
         "the checksum does not match"},
        {"no checksum", Edited(r, [](json&) {}, false).replace(2, 8, "checksun"), "'checksum' is missing"},
        {"runs too long", Edited(r, [](json& b) { b["stick"][0][0] = 3; }, true), "a stick run's length is out of range"},
        {"runs too short", Edited(r, [](json& b) { b["stick"].erase(3); }, true), "the stick runs do not cover every frame"},
        {"steps too few", Edited(r, [](json& b) { b["steps"].erase(0); }, true), "the steps do not cover every frame"},
        {"steps too many", Edited(r, [](json& b) { b["steps"].push_back(5); }, true), "the steps run past the game's end"},
        {"no screen", Edited(r, [](json& b) { b["screen"] = {1080}; }, true), "'screen' is not a width and a height"},
        {"a later format", Edited(r, [](json& b) { b["format"] = "hideandseek replay 3"; }, true),
         "a replay of format 3, this program reads format 2"},
        {"another tag", Edited(r, [](json& b) { b["format"] = "hideandseek replay 2b"; }, true), "not a replay file"},
        {"bad clock", Edited(r, [](json& b) { b["clock"] = "sundial"; }, true), "'clock' is not virtual or real"},
        {"older format",
         Edited(r, [](json& b) {
             b["format"] = "hideandseek replay";
             b.erase("clock"), b.erase("steps"), b.erase("start"), b.erase("screen");
         }, true),
         "a replay of format 1, this program reads format 2 (record the game again)"},
        {"help after the end", Edited(r, [](json& b) { b["help"][0] = 6; }, true), "a help frame is out of range"},
        {"bad key", Edited(r, [](json& b) { b["keys"][0][1] = 250; }, true), "a key code is out of range"},
        {"bad mode", Edited(r, [](json& b) { b["mode"] = "run"; }, true), "'mode' is not hide or seek"},
        {"no seed", Edited(r, [](json& b) { b.erase("seed"); }, true), "'seed' is missing"},
        {"pad runs too short", Edited(r, [](json& b) { b["pad"].erase(2); }, true), "the pad runs do not cover every frame"},
        {"pad past a float", Edited(r, [](json& b) { b["pad"][1][2] = 1e39; }, true), "pad y is out of range"},
        {"infinite stick", Edited(r, [](json& b) { b["stick"][1][1] = "inf"; }, true), "stick x is not a finite number"},
        // Numbers a double holds but the game cannot use: each is checked after conversion.
        {"stick past a float", Edited(r, [](json& b) { b["stick"][1][1] = 1e39; }, true), "stick x is out of range"},
        {"pointer past a float", Edited(r, [](json& b) { b["pointer"][0][2] = -1e39; }, true), "a pointer x is out of range"},
        {"a hundred million frames", Edited(r, [](json& b) { b["frames"] = 100000000; }, true), "'frames' is out of range"},
        {"a huge start", Edited(r, [](json& b) { b["start"] = 1000000000000000LL; }, true), "'start' is out of range"},
        {"a step past the clock's longest", Edited(r, [](json& b) { b["steps"][1] = 11000000; }, true), "a step is out of range"},
        {"frames of 1e-300 s",
         Edited(r, [](json& b) {
             b["clock"] = "virtual", b["frameSeconds"] = 1e-300;
             b.erase("steps");
         }, true),
         "'frameSeconds' is not a frame length"},
        {"nested deep", "{\"replay\":" + std::string(100, '[') + std::string(100, ']') + "}", "nested deeper than"},
    };
    for (const Case& c : cases) {
        const std::string version = std::string(c.name) == "other version" ? "2.0" : "1.0";
        try {
            app::lab::ReplayFromText(c.text, "game.replay", version);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ReplayError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
            EXPECT_EQ(what.rfind("game.replay", 0), 0u) << c.name << ": " << what;
        }
    }
}

// The recorder checks its text with the reader: a replay that would be refused (here a frame
// of 11 s, more than a replay's step may be) is not written, and the older file stays whole.
TEST(ReplayFile, TheRecorderNeverWritesWhatTheReaderRefuses) {
    const fs::path dir = fs::temp_directory_path() / ("replay-write-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "game.replay").string();
    Replay r = SmallReplay();
    app::lab::WriteReplay(r, file);
    const std::string before = ReadFileText(file);
    r.steps[2] = 11'000'000;
    try {
        app::lab::WriteReplay(r, file);
        ADD_FAILURE() << "written";
    } catch (const ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write the replay: it would not play back (damaged replay: a step is "
                                             "out of range)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadFileText(file), before);
    r.steps[2] = engine::SteppedClock::kMaxStep;  // the longest step the clock makes is kept
    app::lab::WriteReplay(r, file);
    EXPECT_EQ(app::lab::ReadReplay(file, "1.0").steps[2], engine::SteppedClock::kMaxStep);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file was left";
    fs::remove_all(dir);
}

TEST(ReplayFile, DigestRoundsToThousandths) {
    app::lab::GameState a;
    a.positions = {{1.0f, 0.0f, 2.0f}, {3.0f, 0.0f, 4.0f}};
    a.caught = {false, true};
    a.coins = 5;
    a.timeLeft = 12.5;
    app::lab::GameState b = a;
    // 1.0001 rounds to 1.000, the same as the untouched position.
    b.positions[0].x += 0.0001f;  // below the rounding
    EXPECT_EQ(app::lab::Digest(a), app::lab::Digest(b));
    struct Change {
        const char* name;
        void (*apply)(app::lab::GameState&);
    };
    // Each change is larger than a thousandth or alters a whole value: z goes from 4.000 to 4.002,
    // the time from 12.500 to 12.490. Swapping two units keeps the same set of positions, so the
    // digest must depend on their order.
    const Change changes[] = {
        {"position", [](app::lab::GameState& s) { s.positions[1].z += 0.002f; }},
        {"caught", [](app::lab::GameState& s) { s.caught[0] = true; }},
        {"coins", [](app::lab::GameState& s) { s.coins = 6; }},
        {"time left", [](app::lab::GameState& s) { s.timeLeft = 12.49; }},
        {"units swapped", [](app::lab::GameState& s) { std::swap(s.positions[0], s.positions[1]); }},
    };
    for (const Change& c : changes) {
        // Starts from `a` again, so the changes do not add up from case to case.
        app::lab::GameState s = a;
        c.apply(s);
        EXPECT_NE(app::lab::Digest(s), app::lab::Digest(a)) << c.name;
    }
    // Short values are padded with zeros to 16 digits, the width that DigestLine counts on.
    EXPECT_EQ(app::lab::DigestHex(0xabcULL), "0000000000000abc");
}

namespace {

struct ProgramRun {
    int status;
    std::string out, err;
};

// The real program, headless on the virtual clock, in its own data folder.
ProgramRun Program(const fs::path& dir, const std::string& args) {
    static int n = 0;
    const fs::path data = dir / ("data" + std::to_string(++n));
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const std::string cmd = std::string(HS_BINARY_DIR) + "/src/app/hideandseek --fast --data-dir " + data.string() +
                            " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    return {WEXITSTATUS(status), ReadFileText(out), ReadFileText(err)};
}

// The 23 characters are "digest " (7) plus 16 hex digits. The result is empty when there is no
// digest and shorter when the output is cut off, so callers check its size.
std::string DigestLine(const std::string& out) {
    const auto at = out.find("digest ");
    return at == std::string::npos ? "" : out.substr(at, 23);
}

}  // namespace

TEST(ReplayProgram, RecordedGameReplaysToItsDigestAndOneChangedFrameChangesIt) {
    const fs::path dir = fs::temp_directory_path() / ("replay-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "game.replay").string();

    const ProgramRun recorded = Program(dir, "--autoplay --games 1 --mode hide --level 1 --seed 7 --record " + file);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string digest = DigestLine(recorded.out);
    ASSERT_EQ(digest.size(), 23u) << recorded.out;

    const ProgramRun replayed = Program(dir, "--replay " + file);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(DigestLine(replayed.out), digest) << replayed.out;
    EXPECT_NE(replayed.out.find("replay matches the recording"), std::string::npos) << replayed.out;

    // The same game with the stick pushed another way on one early frame.
    const std::string version = json::parse(ReadFileText(file))["replay"]["version"].get<std::string>();
    Replay changed = app::lab::ReadReplay(file, version);
    // The first frames are the home screen's transition; the bot takes the stick once the game is on.
    std::size_t first = 0;
    while (first < changed.frames.size() && !changed.frames[first].held) ++first;
    ASSERT_LT(first + 60, changed.frames.size());
    ReplayFrame& frame = changed.frames[first + 30];
    frame.stick = frame.held ? glm::vec2(-frame.stick.x, -frame.stick.y) : glm::vec2(0.0f, 1.0f);
    frame.held = true;
    const std::string other = (dir / "changed.replay").string();
    app::lab::WriteReplay(changed, other);
    const ProgramRun diverged = Program(dir, "--replay " + other);
    ASSERT_EQ(diverged.status, 0) << diverged.err;
    EXPECT_NE(DigestLine(diverged.out), digest) << diverged.out;
    EXPECT_NE(diverged.out.find("replay differs from the recording"), std::string::npos) << diverged.out;

    // A damaged file is refused before anything starts, with its reason.
    const std::string text = ReadFileText(file);
    const std::string cut = (dir / "cut.replay").string();
    std::ofstream(cut) << text.substr(0, text.size() - 40);
    const ProgramRun refused = Program(dir, "--replay " + cut);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("hideandseek: --replay: " + cut + ": damaged replay"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    fs::remove_all(dir);
}

// A game recorded the way a window records it, each frame's step as long as the real clock made
// it (here uneven on purpose: short and long frames and a hitch), replays to the same digest.
TEST(ReplayProgram, UnevenFrameStepsReplayToTheSameDigest) {
    const fs::path dir = fs::temp_directory_path() / ("replay-steps-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "game.replay").string();

    const ProgramRun recorded = Program(dir, "--autoplay --games 1 --mode hide --level 1 --seed 7 --record " + file +
                                                 " --lab-steps 9000,25000,16667,40000,3000,16667,250000");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string digest = DigestLine(recorded.out);
    ASSERT_EQ(digest.size(), 23u) << recorded.out;
    const Replay r = app::lab::ReadReplay(file, json::parse(ReadFileText(file))["replay"]["version"].get<std::string>());
    ASSERT_EQ(r.steps.size(), r.start + r.frames.size() - 1) << "a step for every frame up to the game's end";
    EXPECT_EQ(r.steps[1], 25000u);

    const ProgramRun replayed = Program(dir, "--replay " + file);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(DigestLine(replayed.out), digest) << replayed.out;
    EXPECT_NE(replayed.out.find("replay matches the recording"), std::string::npos) << replayed.out;
    fs::remove_all(dir);
}

// What is no replay is refused by its kind and size before a byte is read, and quickly: a
// folder, an endless device, a 2 GB file (sparse: it takes no room), a missing one.
TEST(ReplayProgram, FilesThatAreNoReplayAreRefusedBeforeAnythingStarts) {
    const fs::path dir = fs::temp_directory_path() / ("replay-kinds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    {
        std::ofstream(dir / "sparse.replay");
        fs::resize_file(dir / "sparse.replay", 2ull << 30);
    }
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(dir / "folder").string(), "not a replay file (not a regular file)"},
        {"/dev/zero", "not a replay file (not a regular file)"},
        {(dir / "sparse.replay").string(), "not a replay file (2147483648 bytes, a replay is at most 33554432)"},
        {(dir / "missing.replay").string(), "cannot open the replay (no such file)"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Program(dir, "--replay " + c.path);
        EXPECT_EQ(run.status, 2) << c.path << ": " << run.err;
        EXPECT_NE(run.err.find("hideandseek: --replay: " + c.path + ": " + c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    fs::remove_all(dir);
}

// A target that cannot be written is refused before the game is played; a full disk during
// the write fails the run and leaves the older replay whole.
TEST(ReplayProgram, ARecordingThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = fs::temp_directory_path() / ("replay-targets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "file") << "x";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {(dir / "folder").string(), "is a folder"},
        {(dir / "missing" / "g.replay").string(), "the folder " + (dir / "missing").string() + " does not exist"},
        {(dir / "file" / "g.replay").string(), (dir / "file").string() + " is not a folder"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Program(dir, "--autoplay --games 1 --mode hide --level 1 --seed 7 --record " + c.path);
        EXPECT_EQ(run.status, 2) << c.path << ": " << run.err;
        EXPECT_NE(run.err.find("hideandseek: --record: " + c.path + ": " + c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("digest"), std::string::npos) << "the game was played: " << run.out;
    }

    // A disk too small for the replay: a tmpfs of its own, in a mount namespace of its own.
    const fs::path full = dir / "full";
    fs::create_directories(full);
    const std::string cmd = "unshare -rm sh -c 'mount -t tmpfs -o size=24k tmpfs " + full.string() + " && head -c 12000 " +
                            "/dev/zero > " + full.string() + "/fill && echo old > " + full.string() + "/g.replay && " +
                            std::string(HS_BINARY_DIR) + "/src/app/hideandseek --fast --data-dir " + (dir / "data").string() +
                            " --autoplay --games 1 --mode seek --level 1 --seed 2 --record " + full.string() +
                            "/g.replay >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string() +
                            "; echo $? > " + (dir / "status").string() + "; cat " + full.string() + "/g.replay > " +
                            (dir / "after").string() + "; ls -a " + full.string() + " > " + (dir / "listing").string() + "'";
    if (std::system(cmd.c_str()) != 0 || ReadFileText(dir / "status").empty()) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no mount namespace here for a full disk";
    }
    const std::string err = ReadFileText(dir / "err.txt");
    EXPECT_EQ(ReadFileText(dir / "status"), "1\n") << err;
    EXPECT_NE(err.find("cannot write the replay: " + full.string() + "/g.replay: No space left on device"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadFileText(dir / "after"), "old\n") << "the older replay was cut";
    EXPECT_EQ(ReadFileText(dir / "listing"), ".\n..\nfill\ng.replay\n") << "a temporary file was left";
    fs::remove_all(dir);
}

// A replay of a won game counts the coins its win panel offers, as the recorded run did when
// the bot claimed them.
TEST(ReplayProgram, AWonGameReplaysWithItsCoins) {
    const fs::path dir = fs::temp_directory_path() / ("replay-win-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "game.replay").string();
    const ProgramRun recorded = Program(dir, "--autoplay --games 1 --mode seek --level 1 --seed 3 --record " + file);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const auto gameLine = [](const std::string& out) {
        const auto at = out.find("game 1: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    const std::string line = gameLine(recorded.out);
    ASSERT_NE(line.find(", win, "), std::string::npos) << "this seed's game is no longer a win: " << recorded.out;
    EXPECT_EQ(line.find("coins 0,"), std::string::npos) << line;
    const ProgramRun replayed = Program(dir, "--replay " + file);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("replay matches the recording"), std::string::npos) << replayed.out;
    EXPECT_EQ(gameLine(replayed.out), line);
    fs::remove_all(dir);
}

// A seeded game does not depend on how long the start took: the splash bar run at another speed
// brings the home screen up at another frame, and the seed still plays the same game.
TEST(SeededProgram, TheSplashBarsSpeedDoesNotChangeTheSeedsGame) {
    const fs::path dir = fs::temp_directory_path() / ("seeded-splash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> digests;
    std::vector<std::uint64_t> starts;
    for (const char* speed : {"5", "1.5"}) {
        const fs::path settings = dir / (std::string("splash-") + speed + ".json");
        std::ofstream(settings) << "{\"splash\": {\"barSpeed\": " << speed << "}}";
        // Recorded, to read the frame the game was started on.
        const std::string file = (dir / (std::string("game-") + speed + ".replay")).string();
        const ProgramRun run = Program(dir, "--autoplay --games 1 --mode seek --level 1 --seed 11 --settings " +
                                                settings.string() + " --record " + file);
        ASSERT_EQ(run.status, 0) << run.err;
        digests.push_back(DigestLine(run.out));
        ASSERT_EQ(digests.back().size(), 23u) << run.out;
        starts.push_back(
            app::lab::ReadReplay(file, json::parse(ReadFileText(file))["replay"]["version"].get<std::string>()).start);
    }
    EXPECT_EQ(starts[0], starts[1]) << "the mode button was pressed on the same frame";
    EXPECT_EQ(digests[0], digests[1]);
    fs::remove_all(dir);
}

// A recording on the real clock whose process was stopped for 11 s (longer than a replay's
// longest step) is still written, and plays back to its digest: the clock counts such a frame
// as its longest step.
TEST(ReplayProgram, ARealClockRecordingWithALongStopReplays) {
    const fs::path dir = fs::temp_directory_path() / ("replay-stop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "game.replay").string();
    const fs::path data = dir / "recording";
    const std::string cmd = "exec " + std::string(HS_BINARY_DIR) + "/src/app/hideandseek --headless --data-dir " +
                            data.string() + " --autoplay --games 1 --mode seek --level 1 --seed 2 --record " + file +
                            " >" + (dir / "rec-out.txt").string() + " 2>" + (dir / "rec-err.txt").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A process group of its own: stopped in ours, it would get the kernel's SIGHUP (and quit
        // without its game) as soon as whatever started the tests went away during the stop,
        // which leaves our group orphaned with a stopped member in it.
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Once its frames run (the kit's start is logged from a frame), the process is stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFileText(data / "log.txt").find("Sdk Initialize Started") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGSTOP);
    const auto stopped = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - stopped < std::chrono::seconds(11))  // the stop itself is the case
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid, SIGCONT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileText(dir / "rec-err.txt");
    ASSERT_FALSE(ReadFileText(file).empty()) << "no game was recorded: " << ReadFileText(data / "log.txt");
    const Replay r = app::lab::ReadReplay(file, json::parse(ReadFileText(file))["replay"]["version"].get<std::string>());
    EXPECT_NE(std::find(r.steps.begin(), r.steps.end(), engine::SteppedClock::kMaxStep), r.steps.end())
        << "no frame took the longest step";
    const ProgramRun replayed = Program(dir, "--replay " + file);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(DigestLine(replayed.out), DigestLine(ReadFileText(dir / "rec-out.txt"))) << replayed.out;
    EXPECT_NE(replayed.out.find("replay matches the recording"), std::string::npos) << replayed.out;
    fs::remove_all(dir);
}
