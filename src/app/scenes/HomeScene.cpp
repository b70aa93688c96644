#include "app/scenes/HomeScene.h"

#include "cheat/CheatMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/screens/home/HomeController.h"
#include "meta/screens/home/HomeUIController.h"
#include "meta/screens/home/PlayerHomeController.h"
#include "meta/screens/popups/UIPolicyPopup.h"
#include "meta/screens/popups/UISettingPopupController.h"
#include "meta/screens/popups/UsernamePopupController.h"
#include "meta/screens/shop/ShopController.h"
#include "meta/screens/spin/SpinDailyReward.h"

namespace app::scenes {
namespace {

// The home scene's screens, bottom to top. A new screen: its class, its Build, and a line here.
constexpr engine::ScreenFactory kScreens[] = {
    PlayerHomeController::Build,      // the stage and its two characters
    HomeController::Build,            // logo, play buttons, the "Finding Player" cover
    HomeUIController::Build,          // avatar, name, balance
    ShopController::Build,            // skins button and the shop sheet
    SpinDailyReward::Build,           // wheel button, wheel popup, skin reward popup
    UISettingPopupController::Build,  // gear and settings popup
    UsernamePopupController::Build,
    UIPolicyPopup::Build,             // on top: nothing is played before it is accepted
    CheatMenu::Build,                 // last: its hidden corner controls and its menu sit on top
};

}  // namespace

void BuildHomeScene(engine::Scene&) {
    engine::GameObject* cam = engine::GameObject::Create("HomeCamera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 3.1f, -9.6f});
    cam->transform()->LookAt({0.0f, 0.55f, 0.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);
    camera->backgroundColor = MetaStyle::Sky;

    engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("HomeCanvas", 0);
    engine::UIFactory::Build({engine::UIFactory::Root(canvas), canvas->gameObject()}, kScreens);
}

}  // namespace app::scenes
