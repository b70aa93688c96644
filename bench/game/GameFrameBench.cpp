// One frame of the real gameplay scene on Level2 in the middle of a hide game's hunt, headless
// with the null renderer: six characters, the AI seeker and hiders with their trees, vision,
// the HUD and its mediators and the level's objects; the player's hider runs in circles on the
// joystick. Heap allocations per frame are counted, the whole program's and the main
// thread's. The clock never runs out (the level's duration is raised) and the player's hider
// wears a shield the whole time, so the game cannot end: every measured frame is a hunt frame,
// and the run fails if one is not. The game is seeded and every repetition measures a fixed
// count of frames, so the repetitions time the same frames; the counters show what was
// measured (hunt frames, AI units still free at the end, a fingerprint of where the units stand).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/BaseGamePlayState.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kMeasuredFrames = 1200;  // 20 s of hunt per repetition

// Where the free units stand (x + z summed): equal in every repetition when the same frames ran.
double UnitsFingerprint(const Game::GameManager& manager) {
    double sum = 0.0;
    auto add = [&](const Game::UnitView* unit) {
        if (!unit) return;
        const glm::vec3 p = unit->transform()->position();
        sum += static_cast<double>(p.x) + static_cast<double>(p.z);
    };
    if (manager.Player()) add(manager.Player()->View());
    for (const auto& enemy : manager.Enemies()) add(enemy->View());
    return sum;
}

// Argument 1: drawn into a 540x960 window (software GL under Xvfb) instead of the null renderer.
void BM_GameFrameLevel2Hunt(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_BENCH_ASSETS);
    engine::Settings::Load(std::string(HS_BENCH_ASSETS) + "/settings.json");
    // The run's files (event journal, notifications) go to a scratch folder, not the working one.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "hs-bench-game";
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    engine::PlayerPrefs::DeleteAll();
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>(64));
    // The same game in every repetition.
    engine::Random::InitState(1);
    Utilities::MathUtil::Seed(1 ^ 0xa1a1a1a1ULL);
    engine::Engine eng{engine::EngineOptions{true, !windowed, 0}};
    std::unique_ptr<engine::Window> window;
    if (windowed) {
        try {
            window = std::make_unique<engine::Window>(engine::WindowOptions{"Hide & Seek", 540, 960, false, false});
        } catch (const engine::WindowError&) {
            state.SkipWithError("no display");
            return;
        }
        window->Attach(eng);
    }
    engine::RenderSystem::Install(eng);
    engine::UISystem::Install(eng);
    engine::SceneManager::SetBuildList({"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
    app::scenes::RegisterGameScenes();
    app::level::RegisterLevelScenes();
    app::scenes::CreateAppWideObjects();
    UserData::SetCurrentPlayMode("Hide");
    UserData::SetCurrentLevel(1);
    engine::SceneManager::LoadScene(SceneNames::Gameplay);

    Game::States::BaseGamePlayState* play = nullptr;
    GameView* view = nullptr;
    for (int i = 0; i < 60 * 20 && !(play && play->StartTime() > 1e30); ++i) {
        eng.Step();
        auto* boot = Game::GameStartBehaviour::Instance();
        if (!boot || !boot->Context()) continue;
        play = dynamic_cast<Game::States::BaseGamePlayState*>(
            boot->Context()->Get<Game::States::GameStateManager>()->Current());
        if (play && !view) {
            view = boot->Context()->Get<GameView>();
            boot->Context()->Get<Game::LevelView>()->Duration = 1e6f;
        }
        // Nobody catches the player, from the hide phase on: the hunt goes on for as long as
        // the bench measures.
        auto* manager = boot->Context()->Get<Game::GameManager>();
        if (play && manager && manager->Player()) manager->Player()->View()->isShielded = true;
    }
    if (!play || !view) {
        state.SkipWithError("the hunt did not begin");
        return;
    }
    auto* manager = Game::GameStartBehaviour::Instance()->Context()->Get<Game::GameManager>();
    if (!manager || !manager->Player()) {
        state.SkipWithError("no player in the hunt");
        return;
    }
    Game::UnitView* player = manager->Player()->View();
    if (player->IsCaught()) {
        state.SkipWithError("the player was caught before the shield");
        return;
    }
    auto* states = Game::GameStartBehaviour::Instance()->Context()->Get<Game::States::GameStateManager>();
    engine::Joystick* stick = view->GameHud->Joystick;
    std::uint64_t frame = 0;
    auto steer = [&] {
        const float a = static_cast<float>(frame) * 0.02f;
        stick->Hold({std::cos(a), std::sin(a)});
        ++frame;
    };
    for (int i = 0; i < 240; ++i) steer(), eng.Step();
    const auto before = bench::allocations();
    const auto threadBefore = bench::threadAllocations();
    std::uint64_t frames = 0, huntFrames = 0;
    for (auto _ : state) {
        steer();
        eng.Step();
        ++frames;
        huntFrames += states->Current() == play && !manager->isGameEnd && !player->IsCaught();
    }
    if (huntFrames != frames) {
        state.SkipWithError("the hunt ended while measuring");
        return;
    }
    state.counters["hunt_frames"] = benchmark::Counter(static_cast<double>(huntFrames));
    // The seeker and the AI hiders still free (caught ones leave the list).
    state.counters["ai_units_free_at_end"] = benchmark::Counter(manager->EnemiesCount());
    state.counters["units_xz_sum"] = benchmark::Counter(UnitsFingerprint(*manager));
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // The frame's own, without what the telemetry kit's threads allocate meanwhile.
    state.counters["main_thread_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::threadAllocations() - threadBefore) / static_cast<double>(frames));
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();
    if (window) window->Detach();
    engine::AudioDevice::SetDefault(nullptr);
    app::level::SetLevelRootHook(nullptr);
}
BENCHMARK(BM_GameFrameLevel2Hunt)->Arg(0)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
// Software GL is slow: fewer frames, the same ones in every repetition all the same.
BENCHMARK(BM_GameFrameLevel2Hunt)->Arg(1)->Iterations(kMeasuredFrames / 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
