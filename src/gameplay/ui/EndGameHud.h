#pragma once
// The end-of-game screen: the player's money counter (which pops on every change), the
// restart button and the holder of the win panel (child 0) and the lose panel (child 1).
// Enter, Space or a game controller's A button press the shown panel's main button.

#include <string>

#include "engine/core/Component.h"

namespace engine {
struct ScreenSite;
class Button;
class Text;
class Transform;
}  // namespace engine

namespace Game::UI {

class EndCardPanel;

class EndGameHud : public engine::Component {
public:
    // Set by the scene.
    engine::Button* BtnRestart = nullptr;
    // The lose panel's home button, beside the restart (the bootstrap takes it home).
    engine::Button* BtnHome = nullptr;
    engine::Text* TxtRestartLabel = nullptr;
    engine::Text* m_moneyText = nullptr;
    engine::Transform* PanelHolder = nullptr;

    // Builds the end screen (hidden) with its win and lose panels and confetti, and hands it and
    // its restart button to the GameView.
    static void Build(const engine::ScreenSite& site);

    void SetRestartLabel(const std::string& text);
    // Child `index` of the panel holder (0 win, 1 lose), or nullptr.
    EndCardPanel* Panel(int index) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnUserMoneyChange(int money);
    bool _subscribed = false;
};

}  // namespace Game::UI
