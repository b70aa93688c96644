#pragma once
// The pre-game menu: the two mode buttons and the level-name text, wired by the menu state.

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
struct ScreenSite;
}  // namespace engine

namespace Game::UI {

class MenuHud : public engine::Component {
public:
    engine::Button* BtnSeek = nullptr;
    engine::Button* BtnHide = nullptr;
    engine::Text* TxtLevelName = nullptr;

    // Builds the HUD (hidden) under site.root and hands it to the scene's GameView.
    static void Build(const engine::ScreenSite& site);
};

}  // namespace Game::UI
