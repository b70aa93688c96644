#pragma once
// The lose panel: a sad sound, then after a short pause the panel pops in with why the game
// was lost, and the restart button (the gameplay view's restartButton) and the home button can
// be pressed.

#include <string>

#include "engine/core/Routine.h"
#include "gameplay/ui/EndCardPanel.h"

namespace engine {
class Text;
}

namespace Game::UI {

class LosePanelController : public EndCardPanel {
public:
    void InitializePanel(GameView* gameView) override;
    engine::Button* MainButton() const override;

    // Set by the scene.
    engine::Text* m_textReason = nullptr;
    engine::Button* m_btnHome = nullptr;

    // Why the game was lost: "Caught!" in a hide game, the hiders left free when a seek game's
    // time ran out.
    static std::string Reason(bool seekMode, int caged, int hiders);

private:
    engine::Routine C_Show();
    GameView* _gameView = nullptr;
};

}  // namespace Game::UI
