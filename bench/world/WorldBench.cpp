// One frame of the level world on Level2: six agents walking to random targets, 20 line casts
// and 10 overlap queries, with the physics step and triggers. Reports the whole frame, the
// Detour crowd update alone (the library's own cost, for reference) and heap allocations per
// frame from our code, Bullet and Detour alike.
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "app/level/LevelFile.h"
#include "app/level/LevelValidator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/AllocationCounter.h"
#include "support/LevelCrowd.h"

namespace {

// Tallies what the three hooks below hand out, apart from bench::allocations(), so the libraries'
// share can be reported on its own. Relaxed ordering is enough, since only the number itself is
// read and no other data is published through it.
std::atomic<std::uint64_t> g_libAllocs{0};
void* BtAlloc(std::size_t n) {
    g_libAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* DtAlloc(std::size_t n, dtAllocHint) {
    g_libAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void* RcAlloc(std::size_t n, rcAllocHint) {
    g_libAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
// This initialiser runs before main, so the hooks are in place before a benchmark body creates
// library objects. Swapping allocators later could hand std::free a block that came from a
// library's previous allocator.
const bool g_hooked = [] {
    btAlignedAllocSetCustom(BtAlloc, std::free);
    dtAllocSetCustom(DtAlloc, std::free);
    rcAllocSetCustom(RcAlloc, std::free);
    return true;
}();

// A running total that is not reset here; callers take a snapshot and subtract it.
std::uint64_t AllAllocations() { return bench::allocations() + g_libAllocs.load(std::memory_order_relaxed); }

// Google Benchmark may call this function several times while it settles the iteration count, so
// level loading and warm-up are repeated each time but stay outside the timed loop.
void BM_Level2WorldFrame(benchmark::State& state) {
    (void)g_hooked;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    engine::Engine eng{engine::EngineOptions{}};
    bench::LevelCrowd crowd("Level2");
    if (!crowd.root) {
        state.SkipWithError("Level2 did not load");
        return;
    }
    const std::vector<engine::NavMeshAgent*>& agents = crowd.agents;
    auto retarget = [&] { crowd.Retarget(); };
    // The inverted mask lets the casts hit every layer except these three.
    const int sight = ~engine::LayerMask::GetMask("Victim", "Step", "Puddle");
    std::vector<engine::Collider*> found;
    // Reserved once and shared by all the overlap queries, so that up to 64 results need no growth
    // inside a measured frame.
    found.reserve(64);
    engine::RaycastHit hit;
    int hits = 0;
    auto queries = [&] {
        // As the vision areas do: rays fanned out from each character, and overlaps around them.
        for (int i = 0; i < 20; ++i) {
            // The modulo shares the rays among the agents: with six of them, rays 0, 6, 12 and 18
            // start at agent 0. It needs at least one agent. The start is raised one unit above
            // the agent's position.
            const glm::vec3 from = agents[static_cast<std::size_t>(i) % agents.size()]->transform()->position() +
                                   glm::vec3(0, 1, 0);
            // Steps of 0.7 radians take ray 19 to 13.3, a little over two full turns, so the
            // directions spread round the whole circle. Each ray is horizontal and 4.5 units long.
            const float a = static_cast<float>(i) * 0.7f;
            hits += engine::Physics::Linecast(from, from + glm::vec3(std::sin(a), 0, std::cos(a)) * 4.5f, hit, sight);
        }
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 at = agents[static_cast<std::size_t>(i) % agents.size()]->transform()->position();
            hits += engine::Physics::OverlapSphere(at, 1.0f, found);
        }
    };
    const auto warmStart = AllAllocations();
    // Runs the same three steps in the same order as the timed loop, so first-use allocations land
    // in warmup_allocs and not in the per-frame figures.
    for (int i = 0; i < 240; ++i) {  // warm up: paths planned, buffers grown
        retarget();
        queries();
        eng.Step();
    }
    state.counters["warmup_allocs"] = static_cast<double>(AllAllocations() - warmStart);

    double crowdMs = 0.0;
    std::uint64_t frames = 0, allocs = 0, libAllocs = 0;
    for (auto _ : state) {
        const auto before = AllAllocations();
        const auto libBefore = g_libAllocs.load(std::memory_order_relaxed);
        retarget();
        queries();
        eng.Step();
        // Both differences are taken straight after Step, so they cover exactly one frame's
        // retargeting, queries and simulation.
        allocs += AllAllocations() - before;
        libAllocs += g_libAllocs.load(std::memory_order_relaxed) - libBefore;
        crowdMs += engine::NavCrowd::Default().lastCrowdMilliseconds();
        ++frames;
    }
    // Keeps the query results observable, so the optimiser cannot drop the work that produces
    // them.
    benchmark::DoNotOptimize(hits);
    // Milliseconds to microseconds, averaged over frames: 30 ms over 600 frames gives 50.
    state.counters["crowd_update_us"] = benchmark::Counter(crowdMs * 1000.0 / static_cast<double>(frames));
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    // A total for the run, unlike allocs_per_frame, so it grows with the iteration count unless it
    // is zero.
    state.counters["library_allocs"] = static_cast<double>(libAllocs);
    state.counters["agents"] = static_cast<double>(agents.size());
    // The navigation mesh is shared state, so it is dropped before another run or benchmark
    // begins.
    engine::NavMesh::Clear();
}
BENCHMARK(BM_Level2WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_Level2CheckAndNavMeshBuild(benchmark::State& state) {
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    // Parsed once outside the loop, so file reading and parsing are not part of the measured time.
    const auto parsed = app::level::LoadLevelFile(app::level::LevelPath("Level2"));
    for (auto _ : state) {
        auto checked = app::level::CheckLevel(parsed, "Level2.json");
        benchmark::DoNotOptimize(checked.mesh.get());
    }
}
BENCHMARK(BM_Level2CheckAndNavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_Level2NavMeshBuild(benchmark::State& state) {
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    const auto parsed = app::level::LoadLevelFile(app::level::LevelPath("Level2"));
    // The build input is also prepared in advance, which leaves only NavMeshData::Build in the
    // loop, without the level checks timed by the benchmark above.
    const engine::NavMeshSource source = app::level::BuildNavSource(*parsed.level);
    int polys = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMeshData::Build(source, engine::NavMeshBuildSettings{});
        // A build that yields no mesh is reported as 0 polygons.
        polys = mesh ? mesh->polygonCount() : 0;
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_Level2NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
