// One hunt frame on Level2: five AI hiders and the AI seeker running their real trees and
// tasks, the seeker's vision, doors, puddles, coins, cages, releases and footprint trails
// (every hider keeps wet feet, so trails are always being laid and followed). Reported next
// to the same level with the same six characters only walking to random targets, so the
// difference is what the AI and the level objects add on top of the crowd update. The frames
// run as a game's without a window: the null renderer takes each one. Heap allocations are
// counted per frame in steady state.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/demo/HuntDemo.h"
#include "app/scenes/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"
#include "support/AllocationCounter.h"
#include "support/LevelCrowd.h"

namespace {

struct FrameStats {
    double crowdMs = 0.0;
    std::uint64_t frames = 0, allocs = 0;
    void Report(benchmark::State& state) const {
        state.counters["crowd_update_us"] = benchmark::Counter(crowdMs * 1000.0 / static_cast<double>(frames));
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    }
};

template <class Step>
FrameStats Measure(benchmark::State& state, Step step) {
    FrameStats stats;
    for (auto _ : state) {
        const auto before = bench::allocations();
        step();
        stats.allocs += bench::allocations() - before;
        stats.crowdMs += engine::NavCrowd::Default().lastCrowdMilliseconds();
        ++stats.frames;
    }
    return stats;
}

void BM_Level2HuntFrame(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    engine::Random::InitState(5);
    Utilities::MathUtil::Seed(5);
    engine::Engine eng{engine::EngineOptions{}};
    // As a game without a window: the null renderer takes every frame.
    engine::RenderSystem::Install(eng);
    app::scenes::RegisterScenes();
    app::RegisterHuntDemo(LevelList::Name(2));
    engine::SceneManager::LoadScene(SceneNames::HuntDemo);
    eng.Step();
    eng.Step();
    app::HuntDemo* demo = app::FindHuntDemo();
    if (!demo || !demo->level) {
        state.SkipWithError("the hunt did not start");
        return;
    }
    demo->endless = true;  // the hunt goes on for as long as the benchmark runs
    // Wet feet for everyone, renewed before they dry, so trails are always there; and once
    // three hiders are caged they are all freed, so the hunt never runs out of hiders.
    std::uint64_t frame = 0;
    std::vector<Game::UnitView*> caught;
    caught.reserve(8);
    auto step = [&] {
        if (frame++ % 1200 == 0) demo->level->EternalFootStep();
        eng.Step();
        caught.clear();
        for (std::size_t k = 1; k < demo->level->Units.size(); ++k)
            if (demo->level->Units[k]->IsDied()) caught.push_back(demo->level->Units[k]);
        if (caught.size() >= 3)
            for (Game::UnitView* unit : caught) demo->Manager()->Rescue(unit);
    };
    for (int i = 0; i < 60 * 20; ++i) step();  // hide phase, hunt start, pools and paths grown
    if (!demo->huntStarted) {
        state.SkipWithError("the seeker never started");
        return;
    }
    // Allocations of frames in which nobody was caught or freed (those make controllers and
    // subscribe their states): the steady state.
    std::uint64_t quietFrames = 0, quietAllocs = 0;
    std::size_t events = demo->catches.size() + demo->rescues.size();
    auto counted = [&] {
        const auto before = bench::allocations();
        step();
        const std::size_t now = demo->catches.size() + demo->rescues.size();
        if (now == events) {
            ++quietFrames;
            quietAllocs += bench::allocations() - before;
        }
        events = now;
    };
    const FrameStats stats = Measure(state, counted);
    stats.Report(state);
    state.counters["steady_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(quietAllocs) / static_cast<double>(quietFrames ? quietFrames : 1));
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["ended"] = demo->ended ? 1.0 : 0.0;
    state.counters["catches"] = static_cast<double>(demo->catches.size());
    state.counters["releases"] = static_cast<double>(demo->rescues.size());
    state.counters["noises_reached"] = static_cast<double>(demo->noisesReached);
    engine::SceneManager::LoadScene(SceneNames::Startup);
    engine::RenderSystem::Uninstall();
    engine::NavMesh::Clear();
}
BENCHMARK(BM_Level2HuntFrame)->Unit(benchmark::kMicrosecond);

// The baseline: the level's six characters walking to random targets, nothing else.
void BM_Level2CrowdOnlyFrame(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    engine::Engine eng{engine::EngineOptions{}};
    bench::LevelCrowd crowd("Level2");
    if (!crowd.root) {
        state.SkipWithError("Level2 did not load");
        return;
    }
    auto step = [&] {
        crowd.Retarget();
        eng.Step();
    };
    for (int i = 0; i < 240; ++i) step();
    Measure(state, step).Report(state);
    engine::NavMesh::Clear();
}
BENCHMARK(BM_Level2CrowdOnlyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
