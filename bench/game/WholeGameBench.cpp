// A whole game of Level1 as the balance lab's worker plays it, in one process: the startup
// scene, home, the autoplay bot pressing the mode, the hide phase, the hunt with the real AI,
// vision and level objects, the end panel and the way back home, headless on the virtual
// clock with a fixed seed. Reports the CPU time per game (everything after process start-up),
// game seconds played per CPU second, and the main thread's heap allocations per hunt frame:
// over every hunt frame, and over the steady ones (no catch, release or full-screen ad near
// them). The telemetry kit's own threads are not counted.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/GameDriver.h"
#include "app/scenes/SceneList.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/units/UnitView.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct GameRun {
    double cpu = 0.0;
    int length = 0;  // seconds, as the end screen logs it
    std::uint64_t huntFrames = 0, huntAllocs = 0, quietFrames = 0, quietAllocs = 0;
};

// The game's play state while its hunt runs, else nullptr.
Game::States::BaseGamePlayState* PlayState() {
    auto* boot = Game::GameStartBehaviour::Instance();
    if (!boot || !boot->Context()) return nullptr;
    auto* states = boot->Context()->Get<Game::States::GameStateManager>();
    return states ? dynamic_cast<Game::States::BaseGamePlayState*>(states->Current()) : nullptr;
}

int Caught(const Game::LevelView* level) {
    int n = 0;
    for (const Game::UnitView* unit : level->Units) n += unit->IsDied() ? 1 : 0;
    return n;
}

GameRun PlayOne(const std::string& mode, std::uint64_t seed, const fs::path& data, std::FILE* sink) {
    fs::remove_all(data);
    fs::create_directories(data);
    GameRun run;
    const double start = CpuSeconds();
    engine::Application::SetPersistentDataPath(data.string());
    engine::Random::InitState(seed);
    engine::Engine eng{engine::EngineOptions{true, true, 0}};
    engine::Application::SetTargetFrameRate(0);
    engine::PlayerPrefs::Open((data / "prefs.sqlite").string());
    engine::RenderSystem::Install(eng);
    engine::UISystem::Install(eng);
    app::scenes::RegisterScenes();
    app::autoplay::GameDriver::Options d;
    d.autoplay = true;
    d.games = 1;
    d.mode = mode;
    d.level = 1;
    d.seed = seed;
    d.waitForKit = false;
    d.labLines = true;  // as a lab worker: its last game ends at the win panel's offer
    d.out = sink;
    app::autoplay::GameDriver* driver = app::autoplay::GameDriver::Create(d);
    // The games' seeds and digests, as in the program: created after the driver.
    app::lab::GameTracker::Options t;
    t.seed = seed;
    t.out = sink;
    driver->Follow(*app::lab::GameTracker::Create(t));
    engine::SceneManager::LoadScene(SceneNames::Startup);

    // Per hunt frame: its allocations and whether something happened in it.
    std::vector<std::uint32_t> allocs;
    std::vector<bool> eventful;
    allocs.reserve(8000);
    eventful.reserve(8000);
    int caught = -1;
    for (std::uint64_t frame = 0; frame < 72000 && !eng.quitting(); ++frame) {
        const auto before = bench::threadAllocations();
        eng.Step();
        const auto made = bench::threadAllocations() - before;
        Game::States::BaseGamePlayState* play = PlayState();
        if (!play) continue;
        if (play->GameEnded()) {
            run.length = play->GameLength();
            continue;
        }
        if (play->StartTime() < 1e30) continue;  // still hiding
        auto* boot = Game::GameStartBehaviour::Instance();
        const int now = Caught(boot->Context()->Get<Game::LevelView>());
        // A catch, a release, or a full-screen ad over the game (the bot takes the ad-gated
        // pickups) makes objects, controllers and journal lines: those are events.
        eventful.push_back(now != caught || platform::AdOverlay::openCount() > 0);
        allocs.push_back(static_cast<std::uint32_t>(made));
        caught = now;
    }
    // Steady frames: no event within kMargin frames either way (an event's work spreads over
    // the frames around the one that shows it).
    constexpr std::size_t kMargin = 3;
    for (std::size_t i = 0; i < allocs.size(); ++i) {
        ++run.huntFrames;
        run.huntAllocs += allocs[i];
        bool quiet = true;
        for (std::size_t j = i > kMargin ? i - kMargin : 0; j <= i + kMargin && j < allocs.size(); ++j)
            quiet = quiet && !eventful[j];
        if (!quiet) continue;
        ++run.quietFrames;
        run.quietAllocs += allocs[i];
    }
    eng.Quit();
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();
    engine::PlayerPrefs::Close();
    run.cpu = CpuSeconds() - start;
    return run;
}

void BM_WholeGameLevel1(benchmark::State& state, const char* mode) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    engine::Settings::Load(std::string(HS_BENCH_ASSETS) + "/settings.json");
    const fs::path data = fs::temp_directory_path() / "hs-bench-wholegame";
    std::FILE* sink = std::fopen("/dev/null", "w");
    GameRun total;
    std::uint64_t games = 0, unfinished = 0;
    for (auto _ : state) {
        const GameRun run = PlayOne(mode, 5, data, sink);
        total.cpu += run.cpu;
        total.length += run.length;
        total.huntFrames += run.huntFrames;
        total.huntAllocs += run.huntAllocs;
        total.quietFrames += run.quietFrames;
        total.quietAllocs += run.quietAllocs;
        unfinished += run.length > 0 ? 0 : 1;
        ++games;
    }
    std::fclose(sink);
    fs::remove_all(data);
    if (unfinished) state.SkipWithError("a game did not reach its end");
    const auto per = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    state.counters["cpu_s_per_game"] = per(total.cpu, static_cast<double>(games));
    state.counters["game_s_per_cpu_s"] = per(total.length, total.cpu);
    state.counters["game_length_s"] = per(total.length, static_cast<double>(games));
    state.counters["hunt_allocs_per_frame"] =
        per(static_cast<double>(total.huntAllocs), static_cast<double>(total.huntFrames));
    state.counters["steady_allocs_per_frame"] =
        per(static_cast<double>(total.quietAllocs), static_cast<double>(total.quietFrames));
}
BENCHMARK_CAPTURE(BM_WholeGameLevel1, hide, "hide")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WholeGameLevel1, seek, "seek")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
