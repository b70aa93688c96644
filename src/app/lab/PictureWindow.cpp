#include "app/lab/PictureWindow.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"

namespace app::lab {

namespace {

engine::EngineOptions PictureOptions() {
    engine::EngineOptions eo;
    eo.virtualClock = true;
    eo.headless = false;
    eo.targetFrameRate = 0;
    // Only the shot reaches the screen: the frames before it lay the picture out, and a software
    // renderer would spend most of the picture's time drawing them.
    eo.drawEvery = std::numeric_limits<int>::max();
    return eo;
}

}  // namespace

PictureWindow::PictureWindow(const std::string& title, int width, int height, const std::string& png)
    : _engine(PictureOptions()) {
    _window = std::make_unique<engine::Window>(engine::WindowOptions{title, width, height, false, true});
    _window->Attach(_engine);
    engine::Window* w = _window.get();
    _engine.AddHook(engine::Engine::Phase::Input, engine::Engine::HookSlot::FrameRequests, [w, png] {
        if (engine::Time::frameCount() == kShotFrame) w->RequestScreenshot(png);
    });
    engine::RenderSystem::Install(_engine);
    engine::UISystem::Install(_engine);
}

PictureWindow::~PictureWindow() {
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();
    _window->Detach();
    _window.reset();
    engine::NavMesh::Clear();
}

bool PictureWindow::Shoot() {
    _engine.Run(kShotFrame + 2);
    return _window->screenshotFailures() == 0;
}

}  // namespace app::lab
