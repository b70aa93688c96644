#include "app/AppScenes.h"

#include "app/level/LevelBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace app {
namespace {

// The first scene: hands over to the home scene once it can be built.
class StartupBehaviour : public engine::Component {
public:
    void Start() override {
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
    engine::SceneManager::RegisterBuilder("Startup", [](engine::Scene&) {
        engine::GameObject::Create("Startup")->AddComponent<StartupBehaviour>();
    });
    app::level::RegisterLevelScenes();
}

}  // namespace app
