/*
 * Sets the app's list of scenes and registers their builders. The Startup scene creates the
 * app-wide objects, then a component whose Start initialises telemetry and loads the home scene.
 */
#include "app/AppScenes.h"

#include "app/level/LevelBuilder.h"
#include "app/scenes/SpineScenes.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "telemetry/core/OrvaneMain.h"

namespace app {
namespace {

// The first scene: starts the telemetry kit, then hands over to the home scene.
class StartupBehaviour : public engine::Component {
public:
    void Start() override {
        OrvaneMain::Init();
        // Without a registered builder the app stays in Startup with a warning instead of
        // requesting a scene that cannot be built.
        if (engine::SceneManager::Instance().builders.count("HomeScene")) {
            engine::SceneManager::LoadSceneAsync("HomeScene");
        } else {
            engine::Log::Warning("Startup: no home scene in this build");
        }
    }
};

}  // namespace

void RegisterAppScenes() {
    engine::SceneManager::SetBuildList(
        {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
    // The lambda runs when the scene is built, not at registration.
    engine::SceneManager::RegisterBuilder("Startup", [](engine::Scene&) {
        app::scenes::CreateAppWideObjects();
        engine::GameObject::Create("Startup")->AddComponent<StartupBehaviour>();
    });
    app::level::RegisterLevelScenes();
    app::scenes::RegisterSpineScenes();
}

}  // namespace app
