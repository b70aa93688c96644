#include "app/scenes/HomeScene.h"

#include "app/scenes/HomeMenu.h"
#include "cheat/CheatMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

namespace app::scenes {
namespace {

// The home scene's screens, bottom to top. A new screen: its class, its Build, and a line here.
constexpr engine::ScreenFactory kScreens[] = {
    HomeMenu::Build,
    CheatMenu::Build,  // last: its hidden corner controls and its menu sit on top
};

}  // namespace

void BuildHomeScene(engine::Scene&) {
    engine::GameObject* cam = engine::GameObject::Create("HomeCamera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 3.0f, -8.0f});
    cam->AddComponent<engine::Camera>();

    engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("HomeCanvas", 0);
    engine::UIFactory::Build({engine::UIFactory::Root(canvas), canvas->gameObject()}, kScreens);
}

}  // namespace app::scenes
