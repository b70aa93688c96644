// The developer kit's cost per frame: the home screen while the kit's connectivity check hangs
// on a server that never answers (the frame must not wait for it), and the log console open
// while a line arrives every frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "gameplay/core/framework/SceneNames.h"
#include "platform/logconsole/LogConsole.h"
#include "services_kit/QuorrixClient.h"
#include "support/AllocationCounter.h"
#include "support/SilentServer.h"

namespace {

// Member order matters: the server is built before the engine and destroyed after it, so its
// address stays answerable to connections for the engine's whole life.
struct HomeScene {
    testsupport::SilentServer silent;
    engine::Engine eng{engine::EngineOptions{}};
    HomeScene() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        const std::string host = silent.Url();
        // Set after the settings file is loaded, so these values are the ones in force, and before
        // the scene and the app-wide objects exist, so whatever they look up already leads to the
        // silent server.
        engine::Settings::Set("endpoints.developerServer", host);
        for (const char* lang : {"fa", "zh", "default"}) engine::Settings::Set(std::string("endpoints.probe.") + lang, host);
        const auto dir = std::filesystem::temp_directory_path() / "hs-kit-bench";
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::RenderSystem::Install(eng);
        engine::UISystem::Install(eng);
        app::scenes::RegisterGameScenes();
        engine::SceneManager::LoadScene(SceneNames::Home);
        eng.Step();
        app::scenes::CreateAppWideObjects();
        // Two seconds' worth of frames at 60 per second, run here so that start-up work done in
        // them stays out of the measured loop.
        for (int i = 0; i < 120; ++i) eng.Step();
    }
    ~HomeScene() {
        // This body runs before the members are destroyed, so the client is shut down while the
        // engine and the server still exist.
        QuorrixClient::Shutdown();
        engine::UISystem::Uninstall();
        engine::RenderSystem::Uninstall();
    }
};

void BM_HomeFrameWhileTheConnectivityCheckHangs(benchmark::State& state) {
    HomeScene home;
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        home.eng.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // Read once, after the last frame: 1 means the client was still busy then, while 0 warns that
    // some measured frames may have run with no check pending.
    state.counters["check_pending"] = QuorrixClient::IsBusy() ? 1 : 0;
}
BENCHMARK(BM_HomeFrameWhileTheConnectivityCheckHangs)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_HomeFrameWithTheConsoleOpenAndALinePerFrame(benchmark::State& state) {
    HomeScene home;
    // Used without a null test, so the console must exist by the time HomeScene is built.
    platform::LogConsole* console = platform::LogConsole::Instance();
    console->SetPopupEnabled(true);
    console->Open();
    // The console starts with a backlog instead of an empty list, and the single step after it
    // gives that backlog a frame before counting begins.
    for (int i = 0; i < 200; ++i) engine::Log::Info("warm-up line " + std::to_string(i));
    home.eng.Step();
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // Logged inside the loop, so the time and the allocations cover both writing the line and
        // the frame that follows it. The text is a fixed literal, which keeps number formatting
        // out of the figures.
        engine::Log::Info("<color=#35adcf> Current session time : 12 </color>");
        home.eng.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_HomeFrameWithTheConsoleOpenAndALinePerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
