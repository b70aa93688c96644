/*
 * Runs the end of a won game as a chain of coroutines and callbacks. InitializePanel resets the
 * state and starts C_Show, which after a wait adds the win bonus, measures the bar and sets the
 * marker sliding. Either claim button stops the marker; the plain claim pays totalCoin, the bonus
 * claim pays it times the multiplier once the ad's reward callback comes. Both meet in Pay, then
 * OnCoinsLanded credits the money and C_GoHome loads the home scene.
 */
#include "gameplay/ui/WinPanelController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/ModeEvents.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/ui/GameHud.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"
#include "meta/MoneyUIEffectCoordinator.h"
#include "meta/UserData.h"
#include "services_kit/QuorrixManager.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

namespace Game::UI {

namespace {

constexpr float kConfettiDelay = 0.2f;
constexpr float kWinOpeningWait = 4.0f;
constexpr float kWinPopDuration = 0.35f;
constexpr float kClaimDelay = 3.0f;
constexpr float kSlideDuration = 1.8f;
constexpr float kBurstDuration = 0.2f;
constexpr float kFlightDuration = 0.75f;
constexpr float kHomeWait = 0.5f;
constexpr float kInterstitialWait = 1.5f;

void Play(FxSoundClip clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFxSound(clip);
}

engine::CanvasGroup* ParentGroup(engine::Component* panel) {
    engine::Transform* parent = panel->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

void ShowWithParent(engine::Component* panel, float parentAlpha) {
    panel->gameObject()->SetActive(true);
    if (engine::Transform* parent = panel->transform()->parent()) parent->gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = ParentGroup(panel)) group->SetAlpha(parentAlpha);
}

}  // namespace

int WinPanelController::GetBonusMultiply() const {
    int index = 0;
    // With a bar 500 wide partLength is 100, so x = 250 gives floor(2.5) = 2 and the multiplier 5.
    // Until C_Show has measured the bar, partLength is 0 and the index stays 0.
    if (m_bonusIndicator && partLength > 0.0f)
        index = static_cast<int>(std::floor(m_bonusIndicator->anchoredPosition().x / partLength));
    // At x = 500 the division gives 5, past the last part; the clamp brings it back to 4.
    index = std::clamp(index, 0, static_cast<int>(bonusConfig.size()) - 1);
    return bonusConfig[static_cast<std::size_t>(index)];
}

void WinPanelController::SetButtonsInteractable(bool on) {
    if (m_btnClaimCoins) m_btnClaimCoins->SetInteractable(on);
    if (m_btnClaimBonus) m_btnClaimBonus->SetInteractable(on);
}

void WinPanelController::InitializePanel(GameView* gameView) {
    ModeEvents::Report("ModeWin");
    _gameView = gameView;
    totalCoin = 0;
    isStopUpdateHUD = false;
    hasWatchAds = false;
    _paying = false;
    _rateOffered = false;
    // -1 matches no real bonus, so the next Update writes the label even when the bonus is 0.
    _shownBonus = -1;
    // The parent's alpha of 0 keeps the panel unseen through the opening wait; C_Show raises it to
    // 1.
    ShowWithParent(this, 0.0f);
    Play(FxSoundClip::Cheering);
    SetButtonsInteractable(false);
    engine::GameObject* confetti = conffeti;
    engine::Tween::DelayedCall(kConfettiDelay, [confetti] {
        if (!confetti) return;
        confetti->SetActive(true);
        for (auto* ps : confetti->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
        Play(FxSoundClip::Firework);
    }).SetLink(gameObject());
    StartCoroutine(C_Show());
}

engine::Routine WinPanelController::C_Show() {
    co_await engine::WaitForSeconds{kWinOpeningWait};

    SetButtonsInteractable(true);
    Play(FxSoundClip::Win);
    // No wait stands between here and the alpha of 1 below, so the panel first appears at scale 0
    // and pops up from there.
    transform()->SetLocalScale(glm::vec3(0.0f));
    gameObject()->SetActive(true);
    // Once the panel has landed, the second win of a run (and every fourth after a prompt)
    // offers the rating prompt, unless the player has rated already. It waits for the coins:
    // a prompt over the flight would hide the reward.
    engine::Ref<WinPanelController> self(this);
    engine::TweenScale(*transform(), 1.0f, kWinPopDuration).SetEase(engine::Ease::OutBounce).OnComplete([self] {
        GameHandler* handler = GameHandler::Instance();
        if (self && handler && QuorrixManager::Instance() && handler->CanShowRate()) self->_rateOffered = true;
    });
    // Counted before the pop ends, so the CanShowRate call in the callback above comes after this
    // win is added.
    if (GameHandler* handler = GameHandler::Instance()) handler->TotalWin += 1;

    GameHud* hud = _gameView ? _gameView->GameHud : nullptr;
    const int bonus = UserData::CurrentPlayMode() == "Seek" ? kSeekWinBonus : kHideWinBonus;
    if (hud) hud->SetCoins(hud->Coins() + bonus);
    // With 30 coins in the HUD a seek win gives 30 + 200 = 230; without a HUD the total is the
    // bonus alone.
    totalCoin = hud ? hud->Coins() : bonus;
    if (m_textCoinClaim) m_textCoinClaim->SetText(std::to_string(totalCoin));

    // The marker travels between the middles of the first and last parts: a width of 500 gives
    // partLength 100, startX 50 and endX 450.
    bonusBarLength = m_bonusBarRect ? m_bonusBarRect->width() : 0.0f;
    partLength = bonusBarLength / static_cast<float>(bonusConfig.size());
    startX = partLength / 2.0f;
    endX = bonusBarLength - partLength / 2.0f;

    ShowWithParent(this, 1.0f);
    StartCoroutine(C_ShowClaimLater());
    // The handle is kept so that StopBar can end this endless loop.
    co_multibarSliding = StartCoroutine(C_MultibarSliding());
}

engine::Routine WinPanelController::C_ShowClaimLater() {
    if (!m_btnClaimCoins) co_return;
    m_btnClaimCoins->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds{kClaimDelay};
    m_btnClaimCoins->gameObject()->SetActive(true);
}

engine::Routine WinPanelController::C_MultibarSliding() {
    if (!m_bonusIndicator) co_return;
    while (true) {
        engine::TweenAnchorPosX(*m_bonusIndicator, endX, kSlideDuration);
        // The wait equals the tween's length, so one sweep starts as the other ends.
        co_await engine::WaitForSeconds{kSlideDuration};
        engine::TweenAnchorPosX(*m_bonusIndicator, startX, kSlideDuration);
        co_await engine::WaitForSeconds{kSlideDuration};
    }
}

void WinPanelController::Update() {
    if (isStopUpdateHUD || !m_textBonusCoinClaim) return;
    const int bonus = GetBonusMultiply() * totalCoin;
    // The text is rebuilt only when the product changes, not on each call.
    if (bonus == _shownBonus) return;
    _shownBonus = bonus;
    m_textBonusCoinClaim->SetText("+" + std::to_string(bonus));
}

void WinPanelController::StopBar() {
    // Both steps are needed: without the first the loop would start another sweep, without the
    // second the running tween would carry the marker on for up to 1.8 seconds.
    StopCoroutine(co_multibarSliding);
    if (m_bonusIndicator) engine::Tween::Kill(m_bonusIndicator);
    isStopUpdateHUD = true;
}

void WinPanelController::OnClaimBtnClick() {
    if (_paying) return;
    StopBar();
    Pay(m_btnClaimCoins, totalCoin);
}

void WinPanelController::OnBonusBtnClick() {
    if (_paying) return;
    StopBar();
    hasWatchAds = true;
    // A failed or closed ad (or none to show) leaves the panel choosing, with the bar stopped.
    if (AdsController* ads = AdsController::Instance()) {
        // The ad closes in a later frame; the panel may be gone by then.
        engine::Ref<WinPanelController> self(this);
        ads->ShowRewardedAd(
            [self] {
                if (WinPanelController* panel = self.get()) panel->OnBonusAdRewarded();
            },
            nullptr, "EndGameBonusMoney");
    }
    else
        engine::Log::Warning("Win panel: no ad controller, the bonus ad cannot be shown");
}

void WinPanelController::OnBonusAdRewarded() {
    // The plain claim may have been paid while the ad was pending; the first payment stands.
    if (_paying) return;
    // The marker has stood still since StopBar, so this is the multiplier the player stopped on.
    Pay(m_btnClaimBonus, totalCoin * GetBonusMultiply());
}

void WinPanelController::Pay(engine::Button* from, int money) {
    // Stays set until the next InitializePanel, so later clicks and a late reward do nothing.
    _paying = true;
    SetButtonsInteractable(false);
    auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
    // Here the name means the member pointer, not the class. Without it or a source rect
    // C_WaitFlight takes over; both ways end in OnCoinsLanded.
    if (MoneyUIEffectCoordinator && fromRect) {
        engine::Ref<WinPanelController> self(this);
        MoneyUIEffectCoordinator->SpawnMoney(fromRect, kFlightDuration, [self, money] {
            if (WinPanelController* panel = self.get()) panel->OnCoinsLanded(money);
        });
    } else {
        StartCoroutine(C_WaitFlight(money));
    }
}

// Without the coin effect the money comes after the same time the flight would take.
engine::Routine WinPanelController::C_WaitFlight(int money) {
    // 0.2 + 0.75 = 0.95 seconds.
    co_await engine::WaitForSeconds{kBurstDuration + kFlightDuration};
    OnCoinsLanded(money);
}

void WinPanelController::OnCoinsLanded(int money) {
    UserData::AddMoney(money);
    if (OrvaneMain::InitComplete)
        DWHLog::Log()->ResourceLog(UserData::CurrentLevel(), FlowType::Source, "WinGold", "win_gold", "Gold", money);
    Play(FxSoundClip::Ka_ching);
    if (_rateOffered)
        if (QuorrixManager* kit = QuorrixManager::Instance()) kit->ShowRatePopup();
    // Cleared whether or not the prompt could be shown.
    _rateOffered = false;
    StartCoroutine(C_GoHome());
}

engine::Routine WinPanelController::C_GoHome() {
    co_await engine::WaitForSeconds{kHomeWait};
    // A player who chose the bonus ad gets no interstitial, but the second wait still runs, so
    // home loads 0.5 + 1.5 = 2 seconds after the coins land.
    if (!hasWatchAds)
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterAds("EndLevel");
    co_await engine::WaitForSeconds{kInterstitialWait};
    engine::SceneManager::LoadScene(SceneNames::Home);
}

}  // namespace Game::UI
