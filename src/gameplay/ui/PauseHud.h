#pragma once
// The pause panel of a game: a dimmed screen with a card offering to resume, to restart the
// level or to go home. A passive view: the bootstrap stops the game while it is shown and binds
// its buttons.

#include "engine/core/Component.h"

namespace engine {
struct ScreenSite;
class Button;
class RectTransform;
}  // namespace engine

namespace Game::UI {

class PauseHud : public engine::Component {
public:
    // Set by the scene.
    engine::Button* BtnResume = nullptr;
    engine::Button* BtnRestart = nullptr;
    engine::Button* BtnHome = nullptr;
    engine::RectTransform* Card = nullptr;

    // Builds the panel (hidden) above the game HUD and hands it to the scene's GameView.
    static void Build(const engine::ScreenSite& site);

    bool IsShown() const;
    // Shows the panel with a pop of its card (on real time: the game is stopped), or hides it.
    void SetShown(bool shown);
};

}  // namespace Game::UI
