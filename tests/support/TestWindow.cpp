#include "support/TestWindow.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"

#ifndef HS_SOURCE_DIR
#error "HS_SOURCE_DIR must name the source tree"
#endif

namespace testsupport {

TestWindow::TestWindow()
    : _engine(std::make_unique<engine::Engine>(engine::EngineOptions{
          .virtualClock = true, .headless = false, .targetFrameRate = 60, .drawEvery = kDrawEvery})),
      eng(*_engine) {}

TestWindow::~TestWindow() {
    Close();
    _engine.reset();
    _window.reset();
}

bool TestWindow::Open() {
    if (_open) return true;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    engine::PlayerPrefs::DeleteAll();
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
    try {
        _window = std::make_unique<engine::Window>(engine::WindowOptions{"Hide & Seek", 540, 960, false, false});
    } catch (const engine::WindowError&) {
        engine::AudioDevice::SetDefault(nullptr);
        return false;
    }
    // Only what the test injects reaches the game. The display may be shared: other windows
    // (parallel tests, other programs) opening over this one move its focus and send it the real
    // pointer's motion, at moments that depend on the machine's load. A drag could then jump to
    // where the real pointer is, or a focus loss pause the game half-way through a test.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERDOWN,
                        SDL_FINGERUP, SDL_FINGERMOTION, SDL_KEYDOWN, SDL_KEYUP, SDL_TEXTINPUT, SDL_WINDOWEVENT})
        SDL_EventState(type, SDL_IGNORE);
    _window->Attach(eng);
    engine::RenderSystem::Install(eng);
    engine::UISystem::Install(eng);
    _open = true;
    return true;
}

void TestWindow::Close() {
    if (!_open) return;
    _open = false;
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();
    _window->Detach();
    engine::AudioDevice::SetDefault(nullptr);
    engine::PlayerPrefs::DeleteAll();
}

void TestWindow::Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step();
}

std::string TestWindow::Shoot(const std::string& path, int frames) {
    std::filesystem::remove(path);
    _window->RequestScreenshot(path);
    Frames(frames);
    std::cout << "screenshot: " << path << std::endl;
    return path;
}

void TestWindow::ShootAtFrame(std::uint64_t frame, const std::string& path) {
    std::filesystem::remove(path);
    engine::Window* w = _window.get();
    eng.AddHook(engine::Engine::Phase::Input, engine::Engine::HookSlot::FrameRequests, [w, frame, path] {
        if (engine::Time::frameCount() == frame) w->RequestScreenshot(path);
    });
}

}  // namespace testsupport
