/*
 * Static access to app-wide settings kept in two places: the frame rate and quitting go to the
 * current Engine, while the vsync count, data path and focus flag sit in one function-local state
 * that works without an engine.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct AppState {
    int vSyncCount = 0;
    std::string dataPath = "hideandseek-data";
    bool focused = true;
};

AppState& A() {
    static AppState state;
    return state;
}

}  // namespace

int Application::targetFrameRate() { return Engine::HasCurrent() ? Engine::Current().options().targetFrameRate : 60; }
// With no current engine the value is dropped, and the getter goes on returning 60.
void Application::SetTargetFrameRate(int fps) {
    if (Engine::HasCurrent()) Engine::Current().SetTargetFrameRate(fps);
}
int Application::vSyncCount() { return A().vSyncCount; }
void Application::SetVSyncCount(int count) { A().vSyncCount = count; }

const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::SetPersistentDataPath(std::string dir) { A().dataPath = std::move(dir); }

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool Application::isFocused() { return A().focused; }
void Application::SetFocused(bool focused) { A().focused = focused; }

}  // namespace engine
