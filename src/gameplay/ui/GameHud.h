#pragma once
// The heads-up display of a game. The menu state fades out its loading cover.

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
struct ScreenSite;
}  // namespace engine

namespace Game::UI {

class GameHud : public engine::Component {
public:
    // The cover over the screen while a level comes in; carries a CanvasGroup.
    engine::GameObject* ImgLoadTransition = nullptr;
    // Shown while the player's hider is caught.
    engine::Button* BtnCallForHelp = nullptr;

    // Builds the HUD (hidden) under site.root and hands it to the scene's GameView.
    static void Build(const engine::ScreenSite& site);
};

}  // namespace Game::UI
