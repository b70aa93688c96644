/*
 * Owns the active renderer and runs it from a hook in the engine's render phase. Install undoes an
 * earlier installation, tries the GL renderer when a window exists and falls back to the null one,
 * so the reference it returns is valid until the next Install or Uninstall. RenderNow passes on
 * the window's size and clear colour before the frame is drawn.
 */
#include "engine/render/RenderSystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"

namespace engine {

namespace {
std::unique_ptr<Renderer> _renderer;
Engine* _engine = nullptr;
std::uint64_t _hook = 0;
}  // namespace

Renderer& RenderSystem::Install(Engine& engine, bool forceNull) {
    Uninstall();
    _engine = &engine;
    if (!forceNull && Window::Current()) {
        try {
            _renderer = std::make_unique<GLRenderer>();
        } catch (const std::exception& e) {
            Log::Error(std::string("Renderer: ") + e.what() + "; drawing nothing");
        }
    }
    if (!_renderer) _renderer = std::make_unique<NullRenderer>();
    _hook = engine.AddHook(Engine::Phase::Render, Engine::HookSlot::Draw, [] { RenderNow(); });
    return *_renderer;
}

void RenderSystem::Uninstall() {
    // _engine is a plain pointer that does not keep the engine alive, so it is followed only while
    // an engine is current.
    if (_engine && _hook && Engine::HasCurrent()) _engine->RemoveHook(_hook);
    _hook = 0;
    _engine = nullptr;
    _renderer.reset();
}

Renderer* RenderSystem::renderer() { return _renderer.get(); }

void RenderSystem::RenderNow() {
    if (!_renderer) return;
    if (Window* w = Window::Current()) {
        const glm::ivec2 px = w->drawableSize();
        Screen::SetSize(px.x, px.y);
        _renderer->clearColor = w->clearColor();  // what shows where no camera draws
    }
    _renderer->RenderFrame(!_engine || _engine->drawsThisFrame());
}

}  // namespace engine
