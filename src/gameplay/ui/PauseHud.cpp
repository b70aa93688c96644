/*
 * Builds the pause panel once as a hidden tree, then shows and hides it through the active state
 * of its root object, which is also what IsShown reads. Build lays a dim over the whole screen,
 * then a card with a ribbon and three icon buttons, and keeps the buttons and the card in the
 * component for later use. SetShown replays the card's pop on each showing.
 */
#include "gameplay/ui/PauseHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/GameView.h"
#include "gameplay/ui/HudWidgets.h"

namespace Game::UI {

using engine::ColorRGB;
using engine::RectTransform;
using W = HudWidgets;

bool PauseHud::IsShown() const { return gameObject()->activeSelf(); }

void PauseHud::SetShown(bool shown) {
    gameObject()->SetActive(shown);
    if (!shown || !Card) return;
    // Hiding returns before this and can leave a pop unfinished. Killing it here means two tweens
    // never scale the card at once, and each showing starts again from 0.6.
    engine::Tween::Kill(Card->transform());
    Card->transform()->SetLocalScale(glm::vec3(0.6f));
    // Under the scaled clock a stopped game would hold the card at 0.6.
    engine::TweenScale(*Card->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale(true);
}

namespace {

// A wide button with an icon on its left and a caption.
engine::Button* IconTextButton(RectTransform* parent, const char* name, const char* icon, const char* caption,
                               engine::Color colour, float y) {
    engine::Button* button = W::TextButton(parent, name, caption, colour, W::kTop, {0, y}, {620, 150}, 62);
    auto* rt = button->GetComponent<RectTransform>();
    W::Icon(rt, icon, {0, 0.5f}, {90, 0}, 80, W::kWhite);
    // Insets of 130 on the left and 20 on the right move the caption's middle 55 units right, away
    // from the icon.
    button->gameObject()->GetComponentInChildren<engine::Text>()->rectTransform()->Stretch(130, 0, 20, 0);
    return button;
}

}  // namespace

void PauseHud::Build(const engine::ScreenSite& site) {
    RectTransform* root = W::Stretched("PauseHud", site.root);
    auto* hud = root->gameObject()->AddComponent<PauseHud>();
    // The zero size is only a placeholder; the Stretch below makes the dim fill the root.
    engine::Image* dim = W::Panel(root, "Dim", W::kCentre, {0, 0}, {0, 0}, {0.04f, 0.05f, 0.12f, 0.6f}, "white");
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;  // the joystick and buttons behind take no touches

    engine::Image* card = W::Panel(root, "Card", W::kCentre, {0, 40}, {820, 860}, ColorRGB(0xF4F6FB));
    RectTransform* c = card->rectTransform();
    engine::Image* ribbon = W::Panel(c, "Ribbon", W::kTop, {0, 40}, {680, 160}, ColorRGB(0x3FB6FF));
    engine::Text* title = W::Label(ribbon->rectTransform(), "Title", "PAUSED", 92);
    W::Outline(title, 6);
    // The three buttons are 190 apart and 150 high, which leaves gaps of 40.
    hud->BtnResume = IconTextButton(c, "BtnResume", "play", "RESUME", ColorRGB(0x5BD46A), -250);
    hud->BtnRestart = IconTextButton(c, "BtnRestart", "restart", "RESTART", ColorRGB(0xFFA23D), -440);
    hud->BtnHome = IconTextButton(c, "BtnHome", "home", "HOME", ColorRGB(0x7A7F99), -630);
    hud->Card = c;

    root->gameObject()->SetActive(false);
    site.views->GetComponent<GameView>()->PauseHud = hud;
}

}  // namespace Game::UI
