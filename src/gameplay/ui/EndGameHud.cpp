/*
 * Builds the end screen in code, then runs its money counter and key shortcuts. Build creates a
 * hidden tree of widgets, ties the claim buttons to the win panel and stores references in the
 * component, the two panels and the GameView. From then on money changes arrive through the
 * UserData event and rewrite the counter, while Update turns a key press into a press of the open
 * panel's main button. Panels are found by their place under the holder, so the order in which
 * Build creates them matters.
 */
#include "gameplay/ui/EndGameHud.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/GameView.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/ui/HudWidgets.h"
#include "gameplay/ui/LosePanelController.h"
#include "meta/MoneyUIEffectCoordinator.h"
#include "gameplay/ui/WinPanelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/ui/EndCardPanel.h"
#include "meta/BtnSoundAddOn.h"
#include "meta/UserData.h"

namespace Game::UI {

void EndGameHud::SetRestartLabel(const std::string& text) {
    if (TxtRestartLabel) TxtRestartLabel->SetText(text);
}

// The index is checked while still signed, so a negative one is refused before the cast to size_t
// could turn it into a huge number. The component is looked up by its base type, so callers handle
// either panel the same way.
EndCardPanel* EndGameHud::Panel(int index) const {
    if (!PanelHolder || index < 0 || index >= static_cast<int>(PanelHolder->childCount())) return nullptr;
    return PanelHolder->GetChild(static_cast<std::size_t>(index))->gameObject()->GetComponent<EndCardPanel>();
}

// The subscription lasts as long as the component, not just while the screen is shown: a money
// change behind a hidden screen still updates the text.
void EndGameHud::Awake() {
    UserData::OnUserMoneyChange += engine::Delegate<void(int)>(this, &EndGameHud::OnUserMoneyChange);
    _subscribed = true;
}

// The event belongs to UserData and outlives this screen, so a handler left in it would point at a
// destroyed object. The flag pairs the removal with Awake: without a subscription nothing is
// removed.
void EndGameHud::OnDestroy() {
    if (_subscribed) UserData::OnUserMoneyChange -= engine::Delegate<void(int)>(this, &EndGameHud::OnUserMoneyChange);
    _subscribed = false;
}

// The event reports changes only, so the amount held before the first one is read here.
void EndGameHud::Start() {
    if (m_moneyText) m_moneyText->SetText(std::to_string(UserData::TotalMoney()));
}

void EndGameHud::OnUserMoneyChange(int money) {
    if (!m_moneyText) return;
    m_moneyText->SetText(std::to_string(money));
    engine::Transform* t = m_moneyText->transform();
    // A pop still running is stopped first, and the scale is set to 1.3 instead of multiplied, so
    // quick changes in a row restart the pop and never add up to a larger size.
    engine::Tween::Kill(t);
    t->SetLocalScale(glm::vec3(1.3f));
    // Runs on unscaled time, so the counter settles back even when game time is slowed or stopped.
    engine::TweenScale(*t, 1.0f, 0.15f).SetIgnoreTimeScale(true);
}

void EndGameHud::Update() {
    const engine::Input& input = engine::Input::Current();
    if (!input.GetKeyDown(engine::Key::Enter) && !input.GetKeyDown(engine::Key::Space) &&
        !input.GetKeyDown(engine::Key::PadA))
        return;
    // Hidden panels are skipped, as is a main button that is hidden or can't be pressed right now.
    // The return after Press keeps one key press to one button.
    for (int i = 0; i < 2; ++i) {
        EndCardPanel* panel = Panel(i);
        if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
        engine::Button* button = panel->MainButton();
        if (button && button->gameObject()->activeInHierarchy() && button->IsInteractable()) {
            button->Press();
            return;
        }
    }
}

using engine::ColorRGB;
using engine::RectTransform;
using W = HudWidgets;


// Needs a GameView on the site's views object, since the finished screen is stored there.
void EndGameHud::Build(const engine::ScreenSite& site) {
    RectTransform* canvas = site.root;
    GameView* view = site.views->GetComponent<GameView>();
    RectTransform* root = W::Stretched("EndGameHud", canvas);
    auto* end = root->gameObject()->AddComponent<EndGameHud>();
    engine::Image* dim = W::Panel(root, "Dim", W::kCentre, {0, 0}, {0, 0}, {0.04f, 0.05f, 0.12f, 0.55f}, "white");
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;  // the game behind stops taking touches

    // The player's money, top right.
    engine::Image* money = W::Panel(root, "Money", {1, 1}, {-40, -70}, {330, 100}, W::kShade, "pill");
    // With the pivot on the right edge, the offset of -40 is the gap between the pill and the
    // screen's right side, whatever the pill's width.
    money->rectTransform()->SetPivot({1.0f, 0.5f});
    engine::Image* moneyIcon = W::Icon(money->rectTransform(), "coin", {0, 0.5f}, {12, 0}, 84, W::kWhite);
    engine::Text* moneyText = W::Label(money->rectTransform(), "Amount", "0", 58, engine::TextAnchor::MiddleLeft);
    moneyText->rectTransform()->Stretch(112, 0, 12, 0);
    end->m_moneyText = moneyText;

    // The win card has to be created under this holder before the lose card: Panel(0) and
    // Panel(1), and the mediator's choice between them, rest on that order.
    RectTransform* holder = W::Stretched("PanelHolder", root);
    holder->gameObject()->AddComponent<engine::CanvasGroup>();
    end->PanelHolder = holder->transform();

    // Win panel (child 0).
    engine::Image* winCard = W::Panel(holder, "WinPanel", W::kCentre, {0, 60}, {900, 1060}, W::kWhite);
    RectTransform* win = winCard->rectTransform();
    auto* winPanel = win->gameObject()->AddComponent<WinPanelController>();
    engine::Image* ribbon = W::Panel(win, "Ribbon", W::kTop, {0, 40}, {760, 170}, ColorRGB(0xFFC83D));
    engine::Text* title = W::Label(ribbon->rectTransform(), "Title", "YOU WIN!", 100);
    W::Outline(title, 6);
    // i runs over -1, 0 and 1, which puts the stars at x = -170, 0 and 170. The middle one is
    // larger (170 against 130) and sits 20 units higher.
    for (int i = -1; i <= 1; ++i)
        W::Icon(win, "star", W::kTop, {static_cast<float>(i) * 170.0f, i == 0 ? -215.0f : -235.0f}, i == 0 ? 170.0f : 130.0f,
                ColorRGB(0xFFC83D));
    engine::Text* reward = W::Label(win, "Reward", "Reward", 50, engine::TextAnchor::MiddleCenter, false);
    reward->rectTransform()->Place(W::kTop, {0, -365}, {700, 70});
    reward->SetColor(ColorRGB(0x4A5270));
    RectTransform* coinLine = engine::CreateUIObject("CoinLine", win);
    coinLine->Place(W::kTop, {0, -455}, {500, 110});
    W::Icon(coinLine, "coin", {0, 0.5f}, {40, 0}, 100, W::kWhite);
    engine::Text* claimText = W::Label(coinLine, "Coins", "0", 96, engine::TextAnchor::MiddleLeft);
    claimText->rectTransform()->Stretch(170, 0, 0, 0);
    claimText->SetColor(ColorRGB(0x2B2F45));
    winPanel->m_textCoinClaim = claimText;

    // The multiplier bar: five parts, the marker slides above them.
    engine::Image* bar = W::Panel(win, "BonusBar", W::kTop, {0, -590}, {760, 90}, ColorRGB(0x2B2F45), "roundedSmall");
    RectTransform* barRt = bar->rectTransform();
    static constexpr std::uint32_t kPartColours[] = {0x3FB6FF, 0x5BD46A, 0xFF5C8A, 0x5BD46A, 0x3FB6FF};
    // Each part is 141.6 wide with a gap of 8, hence the step of 149.6. The pivot on the left edge
    // makes x the part's left side: the last part starts at 8 + 4 * 149.6 = 606.4 and ends at 748,
    // inside the bar's 760. The captions come from the panel's own bonusConfig, which therefore
    // needs at least five entries.
    for (int i = 0; i < 5; ++i) {
        engine::Image* part = W::Panel(barRt, "Part", {0, 0.5f}, {8.0f + static_cast<float>(i) * 149.6f, 0},
                                       {141.6f, 74}, ColorRGB(kPartColours[i]), "roundedSmall");
        part->rectTransform()->SetPivot({0.0f, 0.5f});
        engine::Text* x = W::Label(part->rectTransform(), "X", "x" + std::to_string(winPanel->bonusConfig[i]), 52);
        W::Outline(x, 3);
    }
    RectTransform* marker = engine::CreateUIObject("Marker", barRt);
    // Anchored to the bar's left edge, so the marker's x is its distance from there. The starting
    // 76 lies within the first part, which spans 8 to 149.6.
    marker->SetAnchors({0, 0.5f}, {0, 0.5f});
    marker->SetPivot({0.5f, 0.5f});
    marker->SetSizeDelta({60, 150});
    marker->SetAnchoredPosition({76, 0});
    // The needle: a white bar edged in ink across the bar, with a pointer above and below.
    const engine::Color ink = ColorRGB(0x1B1E2E);
    // The white line lies over a larger ink one, which leaves an edge of 6 units at the sides and
    // 5 at the ends.
    W::Panel(marker, "LineEdge", W::kCentre, {0, -8}, {24, 116}, ink, "pill");
    W::Panel(marker, "Line", W::kCentre, {0, -8}, {12, 106}, W::kWhite, "pill");
    W::Icon(marker, "triangle", W::kTop, {0, -22}, 64, ink)->transform()->SetLocalEulerAngles({0, 0, 180});
    W::Icon(marker, "triangle", W::kTop, {0, -27}, 46, ColorRGB(0xFFC83D))->transform()->SetLocalEulerAngles({0, 0, 180});
    winPanel->m_bonusBarRect = barRt;
    winPanel->m_bonusIndicator = marker;

    engine::Button* bonus = W::TextButton(win, "BtnClaimBonus", "", ColorRGB(0x5BD46A), W::kTop, {0, -770},
                                          {640, 160}, 64);
    RectTransform* bonusRt = bonus->GetComponent<RectTransform>();
    W::Icon(bonusRt, "play", {0, 0.5f}, {80, 0}, 76, W::kWhite);
    // The caption is the button's only Text, as the play icon is a picture, so this lookup finds
    // it. It is inset to leave room for the icon and handed to the panel, which owns the amount
    // shown.
    engine::Text* bonusText = bonus->gameObject()->GetComponentInChildren<engine::Text>();
    bonusText->rectTransform()->Stretch(120, 0, 20, 0);
    bonusText->SetText("+0");
    winPanel->m_btnClaimBonus = bonus;
    winPanel->m_textBonusCoinClaim = bonusText;
    // The background colour has zero alpha, so this button shows as bare text and stands back
    // behind the bonus button.
    engine::Button* claim = W::TextButton(win, "BtnClaimCoins", "No thanks", {1, 1, 1, 0}, W::kTop, {0, -935},
                                          {440, 100}, 50);
    engine::Text* claimCaption = claim->gameObject()->GetComponentInChildren<engine::Text>();
    claimCaption->SetColor(ColorRGB(0x7A7F99));
    claimCaption->shadowOffset = {0, 0};
    winPanel->m_btnClaimCoins = claim;
    claim->onClick += engine::Delegate<void()>(winPanel, &WinPanelController::OnClaimBtnClick);
    bonus->onClick += engine::Delegate<void()>(winPanel, &WinPanelController::OnBonusBtnClick);
    win->gameObject()->SetActive(false);

    // Lose panel (child 1), with the restart button.
    engine::Image* loseCard = W::Panel(holder, "LosePanel", W::kCentre, {0, 60}, {900, 820}, W::kWhite);
    RectTransform* lose = loseCard->rectTransform();
    auto* losePanel = lose->gameObject()->AddComponent<LosePanelController>();
    engine::Image* loseRibbon = W::Panel(lose, "Ribbon", W::kTop, {0, 40}, {760, 170}, ColorRGB(0xFF5C8A));
    engine::Text* loseTitle = W::Label(loseRibbon->rectTransform(), "Title", "YOU LOSE", 100);
    W::Outline(loseTitle, 6);
    W::Icon(lose, "cross", W::kTop, {0, -235}, 150, ColorRGB(0xFF5C8A));
    engine::Text* reason = W::Label(lose, "Reason", "Caught!", 64);
    reason->rectTransform()->Place(W::kTop, {0, -395}, {800, 90});
    reason->wrap = false;
    // Works together with wrap being off: the reason stays on one line and gets smaller instead of
    // breaking into a second.
    reason->autoSize = true;  // a long count shrinks to the card's width
    reason->SetColor(ColorRGB(0x2B2F45));
    losePanel->m_textReason = reason;
    engine::Text* hint = W::Label(lose, "Hint", "Better luck next time!", 48, engine::TextAnchor::MiddleCenter, false);
    hint->rectTransform()->Place(W::kTop, {0, -480}, {800, 70});
    hint->SetColor(ColorRGB(0x7A7F99));
    engine::Image* homeBack = W::Panel(lose, "BtnHome", W::kTop, {-265, -640}, {160, 160}, ColorRGB(0x7A7F99));
    homeBack->raycastTarget = true;
    W::Icon(homeBack->rectTransform(), "home", W::kCentre, {0, 0}, 96, W::kWhite);
    // Put together by hand because it shows an icon instead of a caption, so the click sound has
    // to be attached here as well.
    engine::Button* home = homeBack->gameObject()->AddComponent<engine::Button>();
    BtnSoundAddOn::AttachTo(home);
    end->BtnHome = home;
    losePanel->m_btnHome = home;
    // Shares a row with the home button: home spans x from -345 to -185 and this one from -165 to
    // 355, a gap of 20.
    engine::Button* restart = W::TextButton(lose, "BtnRestart", "TRY AGAIN", ColorRGB(0x3FB6FF), W::kTop, {95, -640},
                                            {520, 160}, 70);
    end->BtnRestart = restart;
    end->TxtRestartLabel = restart->gameObject()->GetComponentInChildren<engine::Text>();
    lose->gameObject()->SetActive(false);

    // Confetti rains in front of the camera when the win panel opens.
    if (view->CameraFollower) {
        // A child of the camera follower, so the confetti stays in view wherever the camera goes.
        // It is created inactive and handed to the win panel; without a follower the panel gets
        // none from here.
        engine::GameObject* confetti = engine::GameObject::Create("Confetti", view->CameraFollower->transform());
        confetti->transform()->SetLocalPosition({0.0f, 3.2f, 7.0f});
        confetti->AddComponent<engine::ParticleSystem>()->SetSettings(engine::ParticleSettings::Confetti());
        confetti->SetActive(false);
        winPanel->conffeti = confetti;
    }

    // The coin flight: the icons fly above every panel into the money counter's coin.
    winPanel->MoneyUIEffectCoordinator = ::MoneyUIEffectCoordinator::Build(root, moneyIcon->rectTransform());

    // The mediator's Show switches the root on again when a game ends.
    root->gameObject()->SetActive(false);
    view->EndGameHud = end;
    view->restartButton = restart;
}

}  // namespace Game::UI
