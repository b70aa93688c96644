#pragma once
// The lose panel: a sad sound, then after a short pause the panel pops in and the restart
// button (the gameplay view's restartButton) can be pressed.

#include "engine/core/Routine.h"
#include "gameplay/ui/EndCardPanel.h"

namespace Game::UI {

class LosePanelController : public EndCardPanel {
public:
    void InitializePanel(GameView* gameView) override;
    engine::Button* MainButton() const override;

private:
    engine::Routine C_Show();
    GameView* _gameView = nullptr;
};

}  // namespace Game::UI
