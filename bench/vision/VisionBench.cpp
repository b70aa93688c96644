// A seeker's vision on Level2 and the player's frame of steering and catching. Reports the
// time of one refresh of both vision areas against the level's walls and heap allocations
// (our code and Bullet's) per refresh and per player tick.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "ads/AdsManager.h"
#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "app/level/LevelValidator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Joystick.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/CircleRadarView.h"
#include "gameplay/level/RadarView.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/SkinData.h"
#include "support/AllocationCounter.h"

namespace {

std::atomic<std::uint64_t> g_bulletAllocs{0};
void* BtAlloc(std::size_t n) {
    g_bulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
const bool g_hooked = [] {
    btAlignedAllocSetCustom(BtAlloc, std::free);
    return true;
}();
std::uint64_t AllAllocations() { return bench::allocations() + g_bulletAllocs.load(std::memory_order_relaxed); }

engine::GameObject* LoadLevel2() {
    (void)g_hooked;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    return app::level::BuildLevel(app::level::CheckLevelFile(app::level::LevelPath("Level2")));
}

// A character as the levels make it, with the game's vision sizes.
Game::UnitView* Character(const char* name, glm::vec3 feet, float heading) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(feet);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    Game::UnitView* unit = Game::UnitView::Build(*go);
    unit->SetRotation(heading);
    return unit;
}

// The seeker stands in the central hall 1.4 m from its west wall, south of the open doorway,
// and faces the wall: every cone ray and half the circle's end on the wall. It turns by a
// degree back and forth, so every refresh casts all its rays, finds new hit lengths and
// rewrites both meshes (the worst case), and asks both areas for a hider, as the player's
// tick does. The run fails when no cone ray is cut: then it would time the cheap case.
void BM_VisionRefreshLevel2(benchmark::State& state) {
    engine::Engine eng{engine::EngineOptions{}};
    if (!LoadLevel2()) {
        state.SkipWithError("Level2 did not load");
        return;
    }
    Game::UnitView* seeker = Character("Seeker", {-5.6f, 0.0f, -3.5f}, -90.0f);
    seeker->SetIsVictim(false);
    Game::UnitView* hider = Character("Hider", {-4.5f, 0.0f, 4.0f}, 0.0f);
    hider->SetIsVictim(true);
    eng.Step();
    Game::RadarView* cone = seeker->_radar;
    Game::CircleRadarView* circle = seeker->_circleRadar;
    for (int i = 0; i < 10; ++i) cone->UpdateShape(), circle->UpdateShape();

    std::uint64_t refreshes = 0, allocs = 0, writes = 0;
    bool turn = false;
    for (auto _ : state) {
        seeker->SetRotation(turn ? -89.0f : -90.0f);
        turn = !turn;
        const auto before = AllAllocations();
        writes += cone->UpdateShape();
        writes += circle->UpdateShape();
        benchmark::DoNotOptimize(seeker->GetSeenVictim());
        allocs += AllAllocations() - before;
        ++refreshes;
    }
    state.counters["allocs_per_refresh"] = static_cast<double>(allocs) / static_cast<double>(refreshes);
    state.counters["mesh_writes_per_refresh"] = static_cast<double>(writes) / static_cast<double>(refreshes);
    int cut = 0, circleCut = 0;
    for (float d : cone->LinecastDistances()) cut += d > 0.0f;
    for (float d : circle->LinecastDistances()) circleCut += d > 0.0f;
    state.counters["cone_rays"] = static_cast<double>(cone->LinecastDistances().size() - 1);
    state.counters["cone_rays_cut"] = cut;
    state.counters["circle_rays_cut"] = circleCut;
    engine::NavMesh::Clear();
    if (cut == 0) state.SkipWithError("no cone ray is cut: the seeker no longer faces a wall");
}
BENCHMARK(BM_VisionRefreshLevel2)->Unit(benchmark::kMicrosecond);

// One frame of the player's seeker walking with the stick held: the engine's frame (joystick,
// navigation, vision refresh) and the gameplay timer's tick, in which the live state catches
// and steers. Allocations are counted over the tick alone.
void BM_PlayerLiveTick(benchmark::State& state) {
    engine::Engine eng{engine::EngineOptions{}};
    if (!LoadLevel2()) {
        state.SkipWithError("Level2 did not load");
        return;
    }
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    engine::GameObject* boot = engine::GameObject::Create("GameStart");
    auto* view = boot->AddComponent<GameView>();
    view->Joystick = boot->AddComponent<engine::Joystick>();
    auto manager = std::make_shared<Game::GameManager>();
    auto timer = std::make_shared<Game::Core::Timer>();
    Injection::Context context;
    context.Install({manager, std::make_shared<Injection::Injector>(&context),
                     std::make_shared<Game::Config::GameConfig>(), std::make_shared<SkinData>(), view, timer});
    context.ApplyInstall();
    Game::UnitView* seeker = Character("Seeker", {0.0f, 0.0f, 0.0f}, 0.0f);
    // On the mesh, so the walk slides along the hall's walls instead of leaving the level.
    seeker->MeshAgent = seeker->gameObject()->AddComponent<engine::NavMeshAgent>();
    manager->CreatePlayer(seeker, false);
    // Up and right held: into the hall's corner, then along its walls.
    engine::Input::Current().InjectKey(engine::Key::Up, true);
    engine::Input::Current().InjectKey(engine::Key::Right, true);
    for (int i = 0; i < 120; ++i) eng.Step(), timer->FrameStep();

    std::uint64_t ticks = 0, allocs = 0;
    double tickNs = 0.0;
    for (auto _ : state) {
        eng.Step();
        const auto before = AllAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        timer->FrameStep();
        tickNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        allocs += AllAllocations() - before;
        ++ticks;
    }
    state.counters["tick_us"] = tickNs / 1000.0 / static_cast<double>(ticks);
    state.counters["allocs_per_tick"] = static_cast<double>(allocs) / static_cast<double>(ticks);
    engine::Input::Current().InjectKey(engine::Key::Up, false);
    engine::Input::Current().InjectKey(engine::Key::Right, false);
    manager->Dispose();
    engine::NavMesh::Clear();
}
BENCHMARK(BM_PlayerLiveTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
