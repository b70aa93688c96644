/*
 * Builds the in-game HUD and shows the coins, the start countdown and the time left. Build creates
 * the widgets once, hides the root and hands the HUD and its joystick to the GameView. After that,
 * outside code pushes values in through the setters, and Update only links two gamepad buttons to
 * the help button. The countdown and the clock remember the second last shown, so they can be
 * called with a running time and redo their texts and pulses only when that second changes.
 */
#include "gameplay/ui/GameHud.h"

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
#include "meta/BtnSoundAddOn.h"
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace {

// One way of a pulse. The pulses run two Yoyo loops, out and back, so a whole one takes 0.5 s.
constexpr float kHudPopDuration = 0.25f;
constexpr float kFadeDuration = 1.0f;
constexpr float kLastSeconds = 10.0f;

// Accepts null, so the setters can pass widgets that were not provided.
void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

// A countdown picture fades as a whole: through its CanvasGroup when it has one.
void SetPictureAlpha(engine::GameObject* picture, float alpha) {
    // A fade still running would overwrite the new alpha on its next step, so it is killed first.
    // A picture with neither a CanvasGroup nor an Image is left as it is.
    if (auto* group = picture->GetComponent<engine::CanvasGroup>()) {
        engine::Tween::Kill(group);
        group->SetAlpha(alpha);
    } else if (auto* image = picture->GetComponent<engine::Image>()) {
        engine::Tween::Kill(image);
        image->SetAlpha(alpha);
    }
}

// Picks its target in the same order as SetPictureAlpha, which is what lets the kill there find a
// fade started here.
void FadePicture(engine::GameObject* picture, float duration) {
    if (auto* group = picture->GetComponent<engine::CanvasGroup>())
        engine::TweenFade(*group, 0.0f, duration);
    else if (auto* image = picture->GetComponent<engine::Image>())
        engine::TweenFade(*image, 0.0f, duration);
}

}  // namespace

void GameHud::Update() {
    const engine::Input& input = engine::Input::Current();
    if (!input.GetKeyDown(engine::Key::PadA) && !input.GetKeyDown(engine::Key::PadX)) return;
    // The help button is active only while it is on offer, so at other times these gamepad buttons
    // do nothing here.
    if (BtnCallForHelp && BtnCallForHelp->gameObject()->activeInHierarchy() && BtnCallForHelp->IsInteractable())
        BtnCallForHelp->Press();
}

void GameHud::SetTimeToHideLabelText(const std::string& text) {
    if (_txtTimeToHideLabel) _txtTimeToHideLabel->SetText(text);
}

void GameHud::SetCoins(int value) {
    // The pulse runs on the text's parent, so the pill, its coin and the number grow together.
    engine::Transform* pill = _txtCoins ? _txtCoins->transform()->parent() : nullptr;
    if (pill) {
        engine::Tween::Kill(pill);
        // An interrupted pulse would leave the counter enlarged; every pulse starts at rest.
        pill->SetLocalScale(glm::vec3(1.0f));
    }
    if (_txtCoins) _txtCoins->transform()->SetLocalScale(glm::vec3(1.0f));
    _coins = value;
    if (_txtCoins) _txtCoins->SetText(std::to_string(value));
    // Zero, as at the start of a game, resets the counter without a pulse. Any positive value
    // pulses, even one equal to the value already shown.
    if (value > 0 && pill)
        engine::TweenScale(*pill, 1.2f, kHudPopDuration).SetLoops(2, engine::LoopType::Yoyo);
}

void GameHud::SetTimeToHide(float value) {
    _time = value;
    // Rounding up makes 2.3 show as 3, and values above -1 up to 0 show as 0. The zero thus stays
    // visible for one more second of a falling time, which is as long as its fade takes; at -1 the
    // number, label and backing are hidden.
    const int rounded = static_cast<int>(std::ceil(value));
    SetActive(_txtTimeToHide, rounded >= 0);
    SetActive(_txtTimeToHideLabel, rounded >= 0);
    SetActive(_imgTimeToHideBack, rounded >= 0);
    // Visibility is set above on every call; the rest runs once per new second.
    if (rounded == _roundedTime) return;
    _roundedTime = rounded;
    // The second is already stored, so one that passes while the HUD is hidden is not drawn later.
    // This return also stops negative values, whose number was just hidden, from being used as an
    // index into countdowns.
    if (!_txtTimeToHide || !_txtTimeToHide->gameObject()->activeInHierarchy()) return;

    engine::Transform* number = _txtTimeToHide->transform();
    // The pulse runs on the transform and the fade on the text, so each has to be killed on its
    // own target.
    engine::Tween::Kill(number);
    engine::Tween::Kill(_txtTimeToHide);
    // The picture of the previous second gets its full alpha back before it is hidden, so that it
    // is ready for the next countdown.
    if (lastCountdown) {
        engine::Tween::Kill(lastCountdown->transform());
        SetPictureAlpha(lastCountdown, 1.0f);
        lastCountdown->SetActive(false);
    }
    // A start delay longer than the pictures provided shows the number alone.
    lastCountdown = _roundedTime < static_cast<int>(countdowns.size())
                        ? countdowns[static_cast<std::size_t>(_roundedTime)]
                        : nullptr;
    if (lastCountdown) lastCountdown->SetActive(true);
    number->SetLocalScale(glm::vec3(1.0f));
    _txtTimeToHide->SetText(std::to_string(_roundedTime));
    engine::TweenScale(*number, 2.0f, kHudPopDuration).SetLoops(2, engine::LoopType::Yoyo);

    // Full alpha is restored on every second but zero, because the end of an earlier countdown
    // left these widgets faded out.
    if (_roundedTime != 0) {
        if (lastCountdown) SetPictureAlpha(lastCountdown, 1.0f);
        _txtTimeToHide->SetAlpha(1.0f);
        if (_txtTimeToHideLabel) {
            engine::Tween::Kill(_txtTimeToHideLabel);
            _txtTimeToHideLabel->SetAlpha(1.0f);
        }
        if (_imgTimeToHideBack) {
            engine::Tween::Kill(_imgTimeToHideBack);
            // The backing is translucent by design, so it returns to the alpha it was built with
            // and not to 1.
            _imgTimeToHideBack->SetAlpha(HudWidgets::kShade.a);
        }
    } else {
        // At zero the number, label, backing and picture fade over the same second and vanish
        // together.
        engine::TweenFade(*_txtTimeToHide, 0.0f, kFadeDuration);
        if (_txtTimeToHideLabel) engine::TweenFade(*_txtTimeToHideLabel, 0.0f, kFadeDuration);
        if (_imgTimeToHideBack) engine::TweenFade(*_imgTimeToHideBack, 0.0f, kFadeDuration);
        if (lastCountdown) FadePicture(lastCountdown, kFadeDuration);
    }
}

// Minutes are not padded and don't roll over into hours: 125 gives "2:05" and 3600 gives "60:00".
// Negative input shows as "0:00".
void GameHud::FormatTimeLeft(int seconds, char* out, std::size_t size) {
    if (seconds < 0) seconds = 0;
    std::snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
}

bool GameHud::SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain) {
    engine::Transform* bar = _imgTimeLeft ? _imgTimeLeft->transform()->parent() : nullptr;
    const bool shown = duration > 0.0f;
    SetActive(_txtTimeLeft, shown);
    if (bar) bar->gameObject()->SetActive(shown);
    if (!shown) return false;

    const float remaining =
        std::max(startTime + duration - static_cast<float>(engine::Time::time()), 0.0f);
    // Rounded up, so 0:00 appears only when no time is left.
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (_txtTimeLeft && seconds != _shownSeconds) {
        // Even the largest 32-bit int gives just 11 characters, "35791394:07", so the text is
        // never cut.
        char text[16];
        FormatTimeLeft(seconds, text, sizeof text);
        _txtTimeLeft->SetText(std::string_view(text));
        _shownSeconds = seconds;
    }
    // The bar moves on every call, unlike the text. The early return above guarantees a duration
    // greater than zero for the division.
    if (_imgTimeLeft) _imgTimeLeft->SetFillAmount(remaining / duration);

    // 0 is regular, 1 green and 2 pink. The comparison uses the rounded seconds, so the colour
    // turns exactly when the clock first reads 0:10: 10.4 s left counts as 11 and stays regular.
    const int colour = static_cast<float>(seconds) <= kLastSeconds ? (isGreenTimeRemain ? 1 : 2) : 0;
    if (colour != _shownColour) {
        const engine::Color c = colour == 0 ? _colors.regular : colour == 1 ? _colors.green : _colors.pink;
        if (_imgTimeLeft) _imgTimeLeft->SetColor(c);
        if (_txtTimeLeft) _txtTimeLeft->SetColor(c);
        _shownColour = colour;
    }
    return remaining <= 0.0f;
}

using engine::ColorRGB;
using engine::RectTransform;
using W = HudWidgets;


namespace {
// One countdown picture: a coloured badge with a soft ring, drawn behind the number.
engine::GameObject* CountdownPicture(RectTransform* parent, int second) {
    static constexpr std::uint32_t kColours[] = {0x5BD46A, 0xFFC83D, 0xFF9F43, 0xFF5C8A};
    // Seconds 0 to 3 have a colour each and later ones share the last. `second` must not be
    // negative.
    const std::uint32_t colour = kColours[second < 4 ? second : 3];
    RectTransform* rt = engine::CreateUIObject(("Countdown" + std::to_string(second)).c_str(), parent);
    rt->Place(W::kCentre, {0, 0}, {270, 270});
    // Fading goes through this group, so shadow, disc, ring and text fade as one. It also lets
    // touches pass through the badge.
    rt->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // A slightly larger dark disc, set 10 units lower, serves as the badge's shadow.
    W::Icon(rt, "circle", W::kCentre, {0, -10}, 270, {0.05f, 0.06f, 0.12f, 0.35f});
    W::Icon(rt, "circle", W::kCentre, {0, 0}, 256, ColorRGB(colour));
    W::Icon(rt, "ring", W::kCentre, {0, 0}, 226, {1, 1, 1, 0.55f});
    if (second == 0) {
        engine::Text* go = W::Label(rt, "Go", "GO!", 54);
        go->rectTransform()->Stretch(0, 14, 0, 190);
        W::Outline(go, 4);
    }
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

// Needs a GameView on the site's views object, which receives the finished HUD.
void GameHud::Build(const engine::ScreenSite& site) {
    RectTransform* canvas = site.root;
    RectTransform* root = W::Stretched("GameHud", canvas);
    auto* hud = root->gameObject()->AddComponent<GameHud>();

    // The joystick takes the lower part of the screen, under everything else.
    hud->Joystick = engine::Joystick::Create(root, {0, 0}, {1, 0.5f}, 300);

    // Time left: the clock over a rounded bar.
    engine::Text* clock = W::Label(W::Stretched("TimeLeft", root), "Text", "0:00", 92);
    clock->rectTransform()->Place(W::kTop, {0, -60}, {420, 120});
    W::Outline(clock);
    hud->_txtTimeLeft = clock;
    engine::Image* track = W::Panel(root, "TimeBar", W::kTop, {0, -170}, {720, 50}, W::kShade, "pill");
    // Has to stay a direct child of the track: SetTimeLeft hides the whole bar through the fill's
    // parent. It is built white and takes its colour from the first SetTimeLeft that shows it.
    engine::Image* fill = W::Panel(track->rectTransform(), "Fill", W::kCentre, {0, 0}, {700, 32}, W::kWhite, "pill");
    fill->fillSliced = true;
    fill->type = engine::Image::Type::Sliced;
    hud->_imgTimeLeft = fill;
    hud->_colors.regular = ColorRGB(0x3FB6FF);
    hud->_colors.green = ColorRGB(0x5BD46A);
    hud->_colors.pink = ColorRGB(0xFF5C8A);

    // Coins of this game, top left.
    engine::Image* pill = W::Panel(root, "Coins", {0, 1}, {40, -60}, {270, 96}, W::kShade, "pill");
    pill->rectTransform()->SetPivot({0.0f, 0.5f});
    W::Icon(pill->rectTransform(), "coin", {0, 0.5f}, {12, 0}, 80, W::kWhite);
    // Must sit directly under the pill, because SetCoins pulses the text's parent.
    engine::Text* coins = W::Label(pill->rectTransform(), "Count", "0", 56, engine::TextAnchor::MiddleLeft);
    coins->rectTransform()->Stretch(108, 0, 10, 0);
    hud->_txtCoins = coins;

    // The start countdown: its label and number side by side in one row under the slots, well
    // above the player's character (which the camera keeps below the middle of the screen), so
    // that neither the player nor what stands just ahead of it is covered.
    RectTransform* countdown = engine::CreateUIObject("Countdown", root);
    countdown->Place(W::kTop, {0, -478}, {800, 300});
    constexpr glm::vec2 kNumberAt{215, 0};
    // The place in the list is the second the picture stands for, so they are added in order from
    // 0. They are also created before the number, which is drawn over them.
    for (int s = 0; s <= 3; ++s) hud->countdowns.push_back(CountdownPicture(countdown, s));
    // Its label on a pill like the coins'.
    engine::Image* labelBack = W::Panel(countdown, "LabelBack", W::kCentre, {-130, 0}, {470, 110}, W::kShade, "pill");
    hud->_imgTimeToHideBack = labelBack;
    engine::Text* label = W::Label(labelBack->rectTransform(), "Label", "Time to Hide", 60);
    W::Outline(label, 4);
    hud->_txtTimeToHideLabel = label;
    engine::Text* number = W::Label(countdown, "Number", "3", 160);
    number->rectTransform()->Place(W::kCentre, kNumberAt, {270, 270});
    W::Outline(number, 7);
    hud->_txtTimeToHide = number;
    // The pictures are built in the middle of the row and moved here to share the number's centre.
    for (engine::GameObject* picture : hud->countdowns)
        picture->GetComponent<RectTransform>()->SetAnchoredPosition(kNumberAt);

    // Hide mode's call during the hide phase: what to do now, and an arrow by the player's
    // character towards a way out (placed in screen pixels by its mediator).
    engine::Text* call = W::Label(W::Stretched("RunAndHide", root), "Text", "Run and hide!", 96);
    call->rectTransform()->Place({0.5f, 0.0f}, {0, 420}, {900, 130});
    call->SetColor(ColorRGB(0xFFD23F));
    W::Outline(call, 7);
    hud->RunAndHideCall = call->gameObject();
    call->gameObject()->SetActive(false);
    engine::Image* wayOut = W::Icon(root, "arrow", W::kCentre, {0, 0}, 130, ColorRGB(0xFFD23F));
    hud->TrWayOutArrow = wayOut->rectTransform();
    wayOut->gameObject()->SetActive(false);

    // The seeker arrow: placed in screen pixels by the radar mediator.
    engine::Image* arrow = W::Icon(root, "arrow", W::kCentre, {0, 0}, 120, ColorRGB(0xFF4D4D));
    hud->TrRadarIcon = arrow->rectTransform();
    arrow->gameObject()->SetActive(false);

    // The noise marker: a dark disc with the noise sign, a ripple spreading from it and the arrow
    // outside it; the marker's box holds the arrow, so that the mediator keeps all of it on screen.
    RectTransform* noise = engine::CreateUIObject("NoiseMarker", root);
    // Half the box is the arrow's reach plus 50. The arrow is 84 wide, so with its centre at full
    // reach it ends 42 further out, 8 units inside the box.
    noise->Place(W::kCentre, {0, 0}, {2.0f * (GameHud::kNoiseArrowReach + 50.0f), 2.0f * (GameHud::kNoiseArrowReach + 50.0f)});
    noise->gameObject()->AddComponent<engine::CanvasGroup>();
    const engine::Color kNoiseColour = ColorRGB(0xFFD23F);
    // Created before the disc so that it lies behind it. At 150 against the disc's 124, its rim
    // shows from the start.
    engine::Image* ripple = W::Icon(noise, "ring", W::kCentre, {0, 0}, 150, kNoiseColour);
    hud->TrNoiseRipple = ripple->rectTransform();
    W::Icon(noise, "circle", W::kCentre, {0, 0}, 124, W::kShade);
    W::Icon(noise, "noise", W::kCentre, {0, 0}, 96, kNoiseColour);
    engine::Image* noiseArrow = W::Icon(noise, "arrow", W::kCentre, {0, 0}, 84, kNoiseColour);
    hud->TrNoiseArrow = noiseArrow->rectTransform();
    hud->TrNoiseMarker = noise;
    noise->gameObject()->SetActive(false);

    // Call for help while caged.
    engine::Button* help =
        W::TextButton(root, "BtnCallForHelp", "HELP!", ColorRGB(0xFB8C00), {0.5f, 0.0f}, {0, 330}, {460, 150}, 72);
    hud->BtnCallForHelp = help;
    help->gameObject()->SetActive(false);

    // Pause, top right, level with the coins.
    engine::Image* pauseBack = W::Panel(root, "BtnPause", {1, 1}, {-40, -60}, {110, 110}, W::kShade, "circle");
    pauseBack->rectTransform()->SetPivot({1.0f, 0.5f});
    pauseBack->raycastTarget = true;
    W::Icon(pauseBack->rectTransform(), "pause", W::kCentre, {0, 0}, 64, W::kWhite);
    // Built by hand because it shows an icon instead of a caption, so the click sound is attached
    // separately.
    hud->BtnPause = pauseBack->gameObject()->AddComponent<engine::Button>();
    BtnSoundAddOn::AttachTo(hud->BtnPause);

    // The cover the menu state fades out when the level is ready.
    engine::Image* cover = W::Panel(root, "ImgLoadTransition", W::kCentre, {0, 0}, {0, 0}, ColorRGB(0x1E2A38), "white");
    cover->rectTransform()->Stretch();
    cover->gameObject()->AddComponent<engine::CanvasGroup>();
    hud->ImgLoadTransition = cover->gameObject();

    // Hidden until outside code shows it through the GameView, which also gets the joystick
    // directly.
    root->gameObject()->SetActive(false);
    auto* view = site.views->GetComponent<GameView>();
    view->GameHud = hud;
    view->Joystick = hud->Joystick;
}

}  // namespace Game::UI
