/*
 * Builds the first screen and the objects that outlive it. The scene builder lays out a camera and
 * the splash canvas, then creates whatever app-wide objects are missing and flags the start-up
 * handler to run its sequence. Creating and flagging are separate steps, so a caller that needs
 * only the objects does not set that flag.
 */
#include "app/scenes/StartupScene.h"

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"
#include "meta/MetaStyle.h"
#include "meta/SplashCanvasController.h"
#include "platform/logconsole/LogConsole.h"
#include "services_kit/QuorrixManager.h"

namespace app::scenes {

// The splash and the app-wide objects; the start-up object then runs the start-up sequence
// (telemetry kit, analytics, the home scene behind the filling bar).
void BuildStartupScene(engine::Scene&) {
    engine::GameObject* cam = engine::GameObject::Create("SplashCamera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->backgroundColor = MetaStyle::Sky;
    engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("SplashCanvas", 0);
    SplashCanvasController::Build({engine::UIFactory::Root(canvas), canvas->gameObject()});
    CreateAppWideObjects();
    // Must follow the creation call: the handler's Instance is dereferenced without a null check.
    GameHandler::Instance()->runStartup = true;
}

void CreateAppWideObjects() {
    // The guards test Instance first, so a repeated call adds no second copy of a guarded object.
    if (!GameHandler::Instance())
        engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>()->isDontDestroyOnLoad = true;
    if (!AudioManager::Instance())
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
    if (!AnalyticsManager::Instance())
        engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>()->isDontDestroyOnLoad = true;
    if (!AdsController::Instance()) {
        engine::GameObject* ads = engine::GameObject::Create("AdsController");
        ads->AddComponent<AdsController>();
        // This one is kept by passing its object to the scene manager; the guarded others set the
        // component's own flag instead.
        engine::SceneManager::DontDestroyOnLoad(ads);
    }
    if (!AdsManager::Instance())
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>()->isDontDestroyOnLoad = true;
    if (!AppOpenAdManager::Instance())
        engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>()->isDontDestroyOnLoad = true;
    // No Instance test here: a repeated call reaches these two every time.
    QuorrixManager::CreateAppWide();
    platform::LogConsole::CreateAppWide();
}

}  // namespace app::scenes
