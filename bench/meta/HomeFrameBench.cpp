// The home scene as the player sees it, drawn by the GL renderer (a display or Xvfb needed):
//  - BM_LaunchToInteractiveHome: wall time from an empty engine and window to the first frame
//    in which HIDE takes a click (splash, start-up sequence with the ad stand-in, home built).
//  - BM_HomeFrameIdle: one frame of the idle home screen at 540 x 960 (character idling, wheel
//    countdown running): median frame time and heap allocations per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/scenes/SceneList.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/screens/home/HomeController.h"
#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
    engine::Engine eng;
    std::unique_ptr<engine::Window> window;
    explicit Session(bool realClock) : eng(engine::EngineOptions{!realClock, false, realClock ? 60 : 0}) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        for (const char* key : {"endpoints.developerServer", "endpoints.dataWarehouse", "endpoints.configGateway"})
            engine::Settings::Set(key, "http://127.0.0.1:9");
        engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
        engine::Application::SetPersistentDataPath(HS_BINARY_DIR "/bench/meta");
        engine::PlayerPrefs::DeleteAll();
        // A returning player: no first-start popups over the home screen.
        engine::PlayerPrefs::SetInt("BL_PolicyValid", 1);
        engine::PlayerPrefs::SetInt("FirstNameChange", 1);
        engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
        window = std::make_unique<engine::Window>(engine::WindowOptions{"Hide & Seek", 540, 960, false, false});
        window->Attach(eng);
        engine::RenderSystem::Install(eng);
        engine::UISystem::Install(eng);
        app::scenes::RegisterScenes();
    }
    ~Session() {
        engine::SceneManager::RegisterBuilder("Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Empty");
        eng.Step();
        engine::UISystem::Uninstall();
        engine::RenderSystem::Uninstall();
        window->Detach();
        engine::AudioDevice::SetDefault(nullptr);
    }
    // HIDE is on screen, interactable and nothing covers it.
    static bool HomeInteractive() {
        engine::GameObject* hide = engine::GameObject::Find("BtnHide");
        if (!hide || !engine::UISystem::CanInteract(hide->GetComponent<engine::RectTransform>())) return false;
        engine::UISystem::UpdateLayout();  // the node list of the frame as it is now
        glm::vec3 c[4];
        hide->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        const glm::vec2 centre = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        engine::GameObject* top = engine::EventSystem::current().RaycastTop(centre);
        for (engine::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == hide) return true;
        return false;
    }
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display");
    return false;
}

void BM_LaunchToInteractiveHome(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        const auto start = Clock::now();
        Session s(true);
        engine::SceneManager::LoadScene(SceneNames::Startup);
        int frames = 0;
        while (!Session::HomeInteractive() && frames < 1200) {
            s.eng.Step();
            ++frames;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["launch_s"] = seconds;
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_LaunchToInteractiveHome)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Frames of `scene` once it has settled: median wall time (CPU, GL driver and buffer swap) and
// heap allocations per frame.
void MeasureFrames(benchmark::State& state, const char* scene, void (*setup)() = nullptr) {
    if (!HaveDisplay(state)) return;
    Session s(false);
    if (setup) setup();
    engine::SceneManager::LoadScene(scene);
    // Portraits drawn, tweens settled, and every digit of the wheel's countdown seen once (the
    // font rasterises a glyph the first time it is shown).
    for (int i = 0; i < 720; ++i) s.eng.Step();
    std::vector<double> ms;
    ms.reserve(1 << 16);
    const auto before = bench::allocations();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.eng.Step();
        if (ms.size() < ms.capacity()) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const auto allocs = bench::allocations() - before;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
    if (const engine::Renderer* renderer = engine::Renderer::Current()) {
        state.counters["draw_calls"] = renderer->stats().drawCalls;
        state.counters["triangles"] = renderer->stats().triangles;
    }
}

void BM_HomeFrameIdle(benchmark::State& state) { MeasureFrames(state, SceneNames::Home); }
BENCHMARK(BM_HomeFrameIdle)->Unit(benchmark::kMillisecond);

// The floor on this display: a scene with only a camera clearing the window.
void BM_EmptyFrame(benchmark::State& state) {
    MeasureFrames(state, "CameraOnly", [] {
        engine::SceneManager::RegisterBuilder("CameraOnly", [](engine::Scene&) {
            engine::GameObject* cam = engine::GameObject::Create("Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
        });
    });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
