#pragma once
// The win panel: cheers and confetti, the mode's win bonus added to the game's coins, a
// marker sliding over a bar of multipliers (x2 x3 x5 x3 x2), a plain claim and a bonus claim
// through a rewarded ad, the coins flying into the money counter, then home.

#include <array>

#include "engine/core/Routine.h"
#include "gameplay/ui/EndCardPanel.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class MoneyUIEffectCoordinator;

namespace Game::UI {

class WinPanelController : public EndCardPanel {
public:
    static constexpr int kHideWinBonus = 50;
    static constexpr int kSeekWinBonus = 200;

    // Set by the scene.
    engine::RectTransform* m_bonusBarRect = nullptr;
    engine::RectTransform* m_bonusIndicator = nullptr;  // anchored x measured from the bar's left edge
    engine::Button* m_btnClaimCoins = nullptr;
    engine::Button* m_btnClaimBonus = nullptr;
    engine::Text* m_textCoinClaim = nullptr;
    engine::Text* m_textBonusCoinClaim = nullptr;
    engine::GameObject* conffeti = nullptr;
    engine::GameObject* fireworkGroup = nullptr;
    // Flies the coins from the pressed button into the money counter.
    ::MoneyUIEffectCoordinator* MoneyUIEffectCoordinator = nullptr;

    std::array<int, 5> bonusConfig{2, 3, 5, 3, 2};

    void InitializePanel(GameView* gameView) override;
    engine::Button* MainButton() const override { return m_btnClaimCoins; }

    // The multiplier of the bar part under the marker; a marker on a boundary belongs to the
    // part on its right, one left of the bar to the first part, one right of it to the last.
    int GetBonusMultiply() const;
    void OnClaimBtnClick();
    void OnBonusBtnClick();

    void Update() override;

    int TotalCoin() const { return totalCoin; }
    bool HasWatchAds() const { return hasWatchAds; }
    float PartLength() const { return partLength; }

private:
    engine::Routine C_Show();
    engine::Routine C_MultibarSliding();
    engine::Routine C_ShowClaimLater();
    void Pay(engine::Button* from, int money);
    void OnCoinsLanded(int money);
    engine::Routine C_WaitFlight(int money);
    engine::Routine C_GoHome();
    void SetButtonsInteractable(bool on);
    void OnBonusAdRewarded();
    // The needle stays where the player stopped it.
    void StopBar();

    GameView* _gameView = nullptr;
    engine::RoutineHandle co_multibarSliding{};
    int totalCoin = 0;
    float startX = 0.0f, endX = 0.0f, bonusBarLength = 0.0f, partLength = 0.0f;
    bool isStopUpdateHUD = false;
    bool hasWatchAds = false;
    bool _paying = false;
    // The rating prompt was offered when the panel landed; it shows once the coins have flown.
    bool _rateOffered = false;
    int _shownBonus = -1;
};

}  // namespace Game::UI
