#include "app/scenes/StartupScene.h"

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "gameplay/core/SceneNames.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"
#include "platform/logconsole/LogConsole.h"
#include "services_kit/QuorrixManager.h"
#include "telemetry/core/OrvaneMain.h"

namespace app::scenes {
namespace {

// Starts the telemetry kit, then hands over to the home scene.
class StartupBehaviour : public engine::Component {
public:
    void Start() override {
        OrvaneMain::Init();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->Initialize();
        if (engine::SceneManager::Instance().builders.count(SceneNames::Home)) {
            engine::SceneManager::LoadSceneAsync(SceneNames::Home);
        } else {
            engine::Log::Warning("Startup: no home scene in this build");
        }
    }
};

}  // namespace

void BuildStartupScene(engine::Scene&) {
    CreateAppWideObjects();
    engine::GameObject::Create("Startup")->AddComponent<StartupBehaviour>();
}

void CreateAppWideObjects() {
    if (!GameHandler::Instance())
        engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>()->isDontDestroyOnLoad = true;
    if (!AudioManager::Instance())
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
    if (!AnalyticsManager::Instance())
        engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>()->isDontDestroyOnLoad = true;
    if (!AdsController::Instance()) {
        engine::GameObject* ads = engine::GameObject::Create("AdsController");
        ads->AddComponent<AdsController>();
        engine::SceneManager::DontDestroyOnLoad(ads);
    }
    if (!AdsManager::Instance())
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>()->isDontDestroyOnLoad = true;
    if (!AppOpenAdManager::Instance())
        engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>()->isDontDestroyOnLoad = true;
    QuorrixManager::CreateAppWide();
    platform::LogConsole::CreateAppWide();
}

}  // namespace app::scenes
