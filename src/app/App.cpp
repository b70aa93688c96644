#include "app/App.h"

#include "app/autoplay/GameDriver.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "app/demo/HuntDemo.h"
#include "app/demo/UiDemo.h"
#include "app/lab/BalancePicture.h"
#include "app/lab/GameTracker.h"
#include "app/lab/LevelPipeline.h"
#include "app/lab/Replay.h"
#include "app/lab/Simulation.h"
#include "app/level/HouseGenerator.h"
#include "app/level/LevelBuilder.h"
#include "app/level/LevelTools.h"
#include "app/scenes/SceneList.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/DataDirLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/json/JsonReader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/states/GameInitializeState.h"
#include "meta/SkinData.h"
#include "platform/http/HttpClient.h"
#include "platform/os/OsServices.h"

namespace app {
namespace {

// Every endpoint the HTTP client would refuse (plain http to a host that is not loopback, a
// URL that is not absolute) is named once at start-up, with the reason: the sends themselves
// only count failures.
void WarnAboutRefusedEndpoints(const nlohmann::json& node, const std::string& path) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) WarnAboutRefusedEndpoints(it.value(), path + "." + it.key());
        return;
    }
    if (!node.is_string() || node.get<std::string>().empty()) return;
    try {
        platform::HttpClient::CheckUrl(node.get<std::string>());
    } catch (const std::invalid_argument& e) {
        engine::Log::Warning("settings: " + path + ": " + e.what());
    }
}

// The level scenes come from the files in assets/levels/: their names and numbering are
// checked here, and the cycle's length (TotalLevel of the resource "config") must not pass
// them. Each file is read in full only when its scene is built.
int FindLevels() {
    LevelList::Found found = LevelList::Scan(engine::Paths::Asset("levels"));
    if (!found.error.empty()) {
        std::fprintf(stderr, "hideandseek: levels: %s\n", found.error.c_str());
        return 2;
    }
    if (found.names.empty()) {
        std::fprintf(stderr, "hideandseek: levels: no Level1.json in %s\n", engine::Paths::Asset("levels").c_str());
        return 2;
    }
    LevelList::Set(std::move(found.names));
    float total = 0.0f;
    try {
        total = Game::States::GameInitializeState::LoadConfig().GetValue(Game::Config::GameParam::TotalLevel);
    } catch (const std::exception&) {
        return 0;  // a config that does not read is the game's to report, as it always was
    }
    if (total > static_cast<float>(LevelList::Count())) {
        std::fprintf(stderr, "hideandseek: levels: the config's TotalLevel is %g, but only %d levels were found (Level1 … %s)\n",
                     static_cast<double>(total), LevelList::Count(), LevelList::Names().back().c_str());
        return 2;
    }
    return 0;
}

// --demo and --level of the hunt demo name something that exists; 0, or the exit code 2.
int CheckDemo(const Options& o) {
    if (!o.demo.empty() && o.demo != "ui" && o.demo != "hunt") {
        std::fprintf(stderr, "hideandseek: --demo: unknown demo '%s' (known: ui, hunt)\n", o.demo.c_str());
        return 2;
    }
    if (o.demo == "hunt" && o.level && *o.level > LevelList::Count()) {
        std::fprintf(stderr, "hideandseek: --level: %d is not a level (1..%d)\n", *o.level, LevelList::Count());
        return 2;
    }
    return 0;
}

// The game's settings and the user's overrides; false (after the message) when they cannot be read.
bool LoadSettings(const Options& o) {
    try {
        engine::Settings::Load(engine::Paths::Asset("settings.json"), o.settingsFile);
    } catch (const engine::SettingsError& e) {
        std::fprintf(stderr, "hideandseek: settings: %s\n", e.what());
        return false;
    }
    if (const auto* endpoints = engine::Settings::Find("endpoints")) WarnAboutRefusedEndpoints(*endpoints, "endpoints");
    return true;
}

// Without a hider and a seeker skin no game could start: refused at start-up rather than retried.
bool CheckSkinCatalogue() {
    try {
        SkinData::CheckCatalogue();
        return true;
    } catch (const SkinDataError& e) {
        std::fprintf(stderr, "hideandseek: %s\n", e.what());
        return false;
    }
}

// --lab-picture N: a row's picture of the balance report, drawn by a child of --simulate; with
// --jobs J the rows N, N + J, N + 2J ... of the report, one after another in this process (one
// child per job draws them all, instead of a process and its start-up per picture).
int DrawLabPicture(const Options& o) {
    const std::string dir = o.out.empty() ? "balance" : o.out;
    std::vector<std::pair<int, std::string>> pictures;  // row, file
    try {
        const auto report = engine::ReadJsonFile(dir + "/balance.json");
        const auto& rows = report.at("rows");
        const std::size_t step = o.jobs > 0 ? static_cast<std::size_t>(o.jobs) : rows.size() + 1;
        // The first row must be there; the others are those that are.
        for (std::size_t r = static_cast<std::size_t>(o.labPicture); pictures.empty() || r < rows.size(); r += step) {
            const auto& row = rows.at(r);
            pictures.emplace_back(static_cast<int>(r),
                                  dir + "/" + lab::PictureName(row.at("level").get<int>(), row.at("mode").get<std::string>()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideandseek: --lab-picture: %s\n", e.what());
        return 1;
    }
    int rc = 0;
    for (const auto& [row, png] : pictures) {
        const int drawn = lab::DrawBalancePicture(dir + "/balance.json", row, png, o.levelFile);
        if (drawn == 2) return 2;  // no display: none of them can be drawn
        if (drawn != 0) rc = drawn;
    }
    return rc;
}

// What every run of the lab takes from the command line: its workers (one per core unless
// --jobs says otherwise), the program they run (this one) and the settings file they read.
// False, with the reason on stderr, when this program cannot be found.
bool LabWorkers(const Options& o, const char* flag, lab::SimulationOptions& so) {
    so.jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::error_code ec;
    so.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::fprintf(stderr, "hideandseek: %s: cannot find this program: %s\n", flag, ec.message().c_str());
        return false;
    }
    so.settingsFile = o.settingsFile;
    return true;
}

// --simulate N: the balance lab, its games played by child processes of this program.
int RunBalanceLab(const Options& o) {
    lab::SimulationOptions so;
    so.games = o.simulate;
    so.modes = o.mode.empty() || o.mode == "both" ? std::vector<std::string>{"hide", "seek"}
                                                   : std::vector<std::string>{o.mode};
    if (o.level || !o.levelFile.empty()) so.levels = {o.level ? *o.level : 1};
    else
        for (int n = 1; n <= LevelList::Count(); ++n) so.levels.push_back(n);
    // The control rows: hide games in which the player never moves (mode "still").
    if (o.still) so.modes.push_back("still");
    if (!LabWorkers(o, "--simulate", so)) return 1;
    so.seed = o.seed ? *o.seed : 1;
    so.out = o.out.empty() ? "balance" : o.out;
    so.bot = o.bot;
    if (o.shards > 1) so.shard = o.shard, so.shards = o.shards;
    if (!o.levelFile.empty()) {
        // Workers start in this folder, but the report may be read from elsewhere.
        std::error_code ec;
        so.levelFile = std::filesystem::absolute(o.levelFile, ec).string();
        if (!std::filesystem::is_regular_file(so.levelFile)) {
            std::fprintf(stderr, "hideandseek: --level-file: '%s' is not a file\n", o.levelFile.c_str());
            return 2;
        }
    }
    return lab::RunSimulation(so);
}

// --make-levels N: houses from the generator, kept when the lab finds them fair.
int RunLevelPipeline(const Options& o) {
    lab::PipelineOptions po;
    po.levels = o.makeLevels;
    po.seed = *o.seed;
    po.out = o.out;
    po.firstNumber = o.level ? *o.level : LevelList::Count() + 1;
    po.lab.games = o.labGames;
    if (!LabWorkers(o, "--make-levels", po.lab)) return 1;
    return lab::MakeLevels(po);
}

// --merge DIR...: the report of a run whose shards were played elsewhere.
int MergeLabShards(const Options& o) {
    lab::SimulationOptions so;
    if (!LabWorkers(o, "--merge", so)) return 1;
    so.out = o.out.empty() ? "balance" : o.out;
    return lab::MergeShards(o.merge, so);
}

// The engine's options for the command line. A recording reads its frame times off a stepped
// clock (the real one's, or the test's --lab-steps), so that its replay reads the very same times
// back; a --fast recording runs on the virtual clock. A replay runs on the recording's clock,
// paced unless --fast.
engine::EngineOptions MakeEngineOptions(const Options& o, const lab::Replay& replay) {
    engine::EngineOptions eo;
    eo.headless = o.headless;
    eo.targetFrameRate = o.fast ? 0 : 60;
    eo.virtualClock = o.fast;
    eo.drawEvery = o.drawEvery;
    if (!o.replay.empty()) {
        if (replay.steps.empty()) eo.clock = std::make_shared<engine::VirtualClock>(replay.frameSeconds);
        else eo.clock = std::make_shared<engine::SteppedClock>(replay.steps, !o.fast);
    } else if (!o.labSteps.empty()) {
        std::vector<std::uint32_t> steps;
        while (steps.size() < (1u << 17)) steps.insert(steps.end(), o.labSteps.begin(), o.labSteps.end());
        eo.clock = std::make_shared<engine::SteppedClock>(std::move(steps), false);
    } else if (!o.record.empty() && !o.fast) {
        eo.clock = std::make_shared<engine::SteppedClock>();
    }
    return eo;
}

// The game's window on the engine, with the screenshot request of --screenshot; nullptr (after
// the message) when no window can be opened.
std::unique_ptr<engine::Window> OpenWindow(const Options& o, engine::Engine& engine) {
    std::unique_ptr<engine::Window> window;
    try {
        engine::WindowOptions wo;
        wo.width = engine::Settings::GetInt("window.width", 540);
        wo.height = engine::Settings::GetInt("window.height", 960);
        window = std::make_unique<engine::Window>(wo);
    } catch (const engine::WindowError& e) {
        std::fprintf(stderr, "hideandseek: %s (try --headless)\n", e.what());
        return nullptr;
    }
    window->Attach(engine);
    if (!o.screenshot.empty()) {
        const std::uint64_t shotFrame = o.frames;
        engine::Window* w = window.get();
        const std::string path = o.screenshot;
        engine.AddHook(engine::Engine::Phase::Input, engine::Engine::HookSlot::FrameRequests, [w, shotFrame, path] {
            if (engine::Time::frameCount() == shotFrame) w->RequestScreenshot(path);
        });
    }
    return window;
}

// The driver (when the command line runs the games) and the tracker that follows every game of
// the program, however it is started: its seed, its digest, its recording or replay. The driver
// comes first: every frame its Update (the bot's stick) runs before the tracker's (the recording
// of it).
void FollowGames(const Options& o, const std::optional<std::uint64_t>& seed, const lab::Replay& replay,
                 bool* recordFailed) {
    autoplay::GameDriver* driver = nullptr;
    if (!o.replay.empty()) {
        autoplay::GameDriver::Options d;
        d.games = 1;
        d.mode = replay.mode;
        d.level = replay.level;
        d.waitForKit = false;
        d.replaying = true;
        driver = autoplay::GameDriver::Create(d);
    } else if (o.autoplay || o.games > 0 || !o.mode.empty() || o.level) {
        autoplay::GameDriver::Options d;
        d.autoplay = o.autoplay;
        d.games = o.games;
        d.mode = o.mode;
        d.level = o.level;
        d.seed = seed;
        d.labLines = o.labWorker;
        d.standStill = o.labStill;
        if (o.bot == "novice") d.skill = autoplay::AutoplayBot::Skill::Novice;
        // A recorded game starts on the same frame as its replay will, and a lab game on the
        // same frame on every run: no waiting in real time.
        if (!o.record.empty() || o.labWorker) d.waitForKit = false;
        driver = autoplay::GameDriver::Create(d);
    }
    if (!o.demo.empty()) return;
    lab::GameTracker::Options t;
    t.seed = seed;
    t.record = o.record;
    t.recordFailed = recordFailed;
    t.replay = o.replay.empty() ? nullptr : &replay;
    lab::GameTracker* tracker = lab::GameTracker::Create(t);
    if (driver) driver->Follow(*tracker);
}

// What the game's run opens around its engine (the log file, the quit signals, the preference
// store) is closed however the run ends, a failed window included.
struct RunScope {
    explicit RunScope(const std::string& dataDir) {
        engine::Log::OpenFile(dataDir);
        // From here on a quit signal runs the normal quit path.
        engine::QuitSignals::Install();
    }
    ~RunScope() {
        engine::PlayerPrefs::Close();
        engine::Log::CloseFile();
        engine::QuitSignals::Uninstall();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// The game itself (also its demos, recordings and replays): the engine, the window unless
// --headless, the scenes and the frames until quit or the command line's limit.
int RunGame(const Options& o) {
    // A replay is read before anything starts: another version's or a damaged file is refused.
    lab::Replay replay;
    if (!o.replay.empty()) {
        try {
            replay = lab::ReadReplay(o.replay, platform::OsServices::Version());
        } catch (const lab::ReplayError& e) {
            std::fprintf(stderr, "hideandseek: --replay: %s\n", e.what());
            return 2;
        }
    }
    // A recording or a picture that could not be written is found out now, not after the game.
    if (!o.record.empty())
        if (const std::string why = lab::ReplayTargetProblem(o.record); !why.empty()) {
            std::fprintf(stderr, "hideandseek: --record: %s: %s\n", o.record.c_str(), why.c_str());
            return 2;
        }
    if (!o.screenshot.empty())
        if (const std::string why = engine::AtomicFile::CannotWrite(o.screenshot); !why.empty()) {
            std::fprintf(stderr, "hideandseek: --screenshot: %s: %s\n", o.screenshot.c_str(), why.c_str());
            return 2;
        }
    std::optional<std::uint64_t> seed = o.seed;
    if (!o.record.empty() && !seed) seed = std::random_device{}();

    const std::string dataDir = o.dataDir.empty() ? engine::Paths::DefaultDataDir() : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "hideandseek: --data-dir: cannot create '%s': %s\n", dataDir.c_str(), ec.message().c_str());
        return 2;
    }
    // One copy of the game per data folder, for the whole run.
    engine::DataDirLock dataLock;
    if (std::string error; !dataLock.Acquire(dataDir, error)) {
        std::fprintf(stderr, "hideandseek: %s\n", error.c_str());
        return 1;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Random::InitState(seed ? *seed : std::random_device{}());

    const engine::EngineOptions eo = MakeEngineOptions(o, replay);
    engine::Engine engine(eo);
    RunScope scope(dataDir);  // closed before the engine goes
    engine::Application::SetTargetFrameRate(eo.targetFrameRate);
    // A lab game's store is thrown away after it: its saves need not wait for the disk.
    engine::PlayerPrefs::Open(dataDir + "/prefs.sqlite", !o.labWorker);

    // Without a window the screen is the recording's, so that its pointer input lands where it did.
    if (!o.replay.empty() && o.headless) engine::Screen::SetSize(replay.screen.x, replay.screen.y);
    std::unique_ptr<engine::Window> window;
    if (!o.headless) {
        window = OpenWindow(o, engine);
        if (!window) return 1;
    }

    // Drawing (a null renderer without a window) and the UI's layout and pointer events.
    engine::RenderSystem::Install(engine);
    engine::UISystem::Install(engine);

    scenes::RegisterScenes();
    // A lab worker playing a file that is not shipped: it stands in for the level played.
    if (!o.levelFile.empty())
        level::RegisterLevelScene(SceneNames::LevelPrefix + std::to_string(o.level ? *o.level : 1), o.levelFile);
    bool recordFailed = false;
    FollowGames(o, seed, replay, &recordFailed);
    if (o.demo == "ui") {
        RegisterUiDemo();
        engine::SceneManager::LoadScene(SceneNames::UiDemo);
    } else if (o.demo == "hunt") {
        const int n = o.level ? *o.level : 1;
        RegisterHuntDemo(LevelList::Name(n));
        engine::SceneManager::LoadScene(SceneNames::HuntDemo);
    } else {
        engine::SceneManager::LoadScene(SceneNames::Startup);
    }
    engine.Run(o.frames, o.seconds);
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();

    const bool shotFailed = window && window->screenshotFailures() > 0;
    if (window) window->Detach();
    if (recordFailed) std::fprintf(stderr, "hideandseek: --record: the replay could not be written (see the log)\n");
    if (shotFailed) std::fprintf(stderr, "hideandseek: --screenshot: the picture could not be written (see the log)\n");
    return recordFailed || shotFailed ? 1 : 0;
}

// Splits a line of --lab-queue's input into its arguments, one per tab-separated field.
std::vector<std::string> QueueArguments(const std::string& line) {
    std::vector<std::string> args;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t tab = std::min(line.find('\t', at), line.size());
        if (tab > at) args.push_back(line.substr(at, tab - at));
        at = tab + 1;
    }
    return args;
}

// --lab-queue: a worker of --simulate that plays many games in one process, one engine after the
// other. Each line of standard input is one game's own arguments (--mode, --level, --seed,
// --data-dir, --lab-still; tab-separated), the command line gives the rest; "lab-next" follows
// the lines of each game, and the worker ends with its input. A game starts from what a process
// of its own would: a new engine (its clock and frame count from zero, what the games before left
// in statics cleared when their engine stopped), a new data folder, the random stream seeded anew.
int RunLabQueue(const Options& base) {
    std::string line;
    while (std::getline(std::cin, line)) {
        Options game = base;
        try {
            const Options given = ParseCommandLine(QueueArguments(line));
            game.mode = given.mode;
            game.level = given.level;
            game.seed = given.seed;
            game.dataDir = given.dataDir;
            game.labStill = given.labStill;
            RunGame(game);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "hideandseek: --lab-queue: %s\n", e.what());
        }
        std::fputs("lab-next\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int RunApp(const Options& o) {
    if (!LoadSettings(o)) return 2;
    if (!CheckSkinCatalogue()) return 2;
    if (const int rc = FindLevels(); rc != 0) return rc;
    if (const int refused = CheckDemo(o)) return refused;
    if (o.labPicture >= 0) return DrawLabPicture(o);
    if (o.simulate > 0) return RunBalanceLab(o);
    if (!o.merge.empty()) return MergeLabShards(o);
    if (o.makeLevels > 0) return RunLevelPipeline(o);
    // The level tools run on their own: no data folder, no game scenes.
    if (o.checkLevels) return level::CheckLevels(stdout, o.checkFiles);
    if (o.generateLevel) return level::GenerateLevelFile(*o.seed, o.out, stdout);
    if (!o.viewLevel.empty())
        return level::ViewLevel({o.viewLevel, o.screenshot, o.frames, o.headless, o.drawEvery});
    if (o.labQueue) return RunLabQueue(o);
    return RunGame(o);
}

}  // namespace app
