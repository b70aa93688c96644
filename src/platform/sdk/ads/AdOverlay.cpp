/*
 * Builds a full-screen ad card once and replays it for each ad, with all timing worked out from
 * the time passed to Open and Tick. Open stores the content, resets the state and runs a first
 * Tick; the owner must then call Tick regularly. Tick moves the progress bar, unlocks the close
 * button and reports completion. Closing is left to the owner: PressClose only raises
 * onCloseTapped, and Hide takes the ad down.
 */
#include "platform/sdk/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "platform/sdk/ads/AdUi.h"

namespace platform {

using engine::Color;
using engine::ColorRGB;
using engine::Image;
using engine::RectTransform;
using engine::Text;

using ad_ui::Label;
using ad_ui::Panel;

AdOverlay::~AdOverlay() {
    // Takes a still open overlay out of the program-wide count.
    SetOpen(false);
    ad_ui::DestroyLater(_root);
}

void AdOverlay::SetOpen(bool open) {
    // Counts changes only, so opening an open overlay or hiding a closed one leaves the total
    // right.
    if (open != _open) s_openCount += open ? 1 : -1;
    _open = open;
}

// Runs once, on the first Open, and reads the accent colour from _content, which must be set by
// then. The objects whose text, colour or visibility changes per ad are kept in members so that
// Open can refresh them.
void AdOverlay::Build() {
    RectTransform* canvas = ad_ui::Canvas("AdOverlay", AdOverlay::SortingOrder);
    _root.Reset(canvas->gameObject());

    // The backdrop takes every touch so nothing underneath reacts while the ad is up.
    Image* backdrop = Panel(canvas, "Backdrop", "white", ColorRGB(0x0B1020, 0.92f));
    backdrop->rectTransform()->Stretch();

    Image* card = Panel(canvas, "Card", "rounded", ColorRGB(0xFFFFFF));
    card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 1180.0f});
    RectTransform* cardRt = card->rectTransform();
    card->gameObject()->AddComponent<engine::Button>()->onClick += [this] {
        if (_open && onAdTapped) onAdTapped();
    };

    Image* art = Panel(cardRt, "Art", "rounded", _content.accent);
    art->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {820.0f, 520.0f});
    _accent.Reset(art);
    RectTransform* star = engine::CreateUIObject("Star", art->rectTransform());
    star->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 300.0f});
    auto* starImg = star->gameObject()->AddComponent<Image>();
    starImg->SetSprite(engine::Sprites::Get("star"));
    starImg->SetColor(ColorRGB(0xFFE082));
    starImg->raycastTarget = false;

    // The "Ad" badge in the card's top left corner, over the art.
    Image* badge = Panel(cardRt, "AdBadge", "pill", ColorRGB(0xFFC107));
    badge->rectTransform()->Place({0.0f, 1.0f}, {70.0f, -70.0f}, {130.0f, 70.0f});
    Label(badge->rectTransform(), "AdBadgeText", 44.0f, ColorRGB(0x212121))->SetText("<b>Ad</b>");

    RectTransform* kindRt = engine::CreateUIObject("Kind", cardRt);
    kindRt->Place({0.5f, 1.0f}, {0.0f, -600.0f}, {820.0f, 60.0f});
    _kind.Reset(Label(kindRt, "KindText", 40.0f, ColorRGB(0x757575)));

    RectTransform* headRt = engine::CreateUIObject("Headline", cardRt);
    headRt->Place({0.5f, 1.0f}, {0.0f, -680.0f}, {820.0f, 110.0f});
    _headline.Reset(Label(headRt, "HeadlineText", 64.0f, ColorRGB(0x212121)));

    RectTransform* bodyRt = engine::CreateUIObject("Body", cardRt);
    bodyRt->Place({0.5f, 1.0f}, {0.0f, -800.0f}, {780.0f, 140.0f});
    _body.Reset(Label(bodyRt, "BodyText", 42.0f, ColorRGB(0x616161)));

    Image* track = Panel(cardRt, "ProgressTrack", "pill", ColorRGB(0xE0E0E0));
    track->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 150.0f}, {780.0f, 28.0f});
    Image* fill = Panel(track->rectTransform(), "ProgressFill", "pill", _content.accent);
    fill->rectTransform()->Stretch();
    fill->type = Image::Type::Sliced;  // a filled pill keeps its round ends
    fill->fillSliced = true;
    _progress.Reset(fill);

    RectTransform* countRt = engine::CreateUIObject("Countdown", cardRt);
    countRt->Place({0.5f, 0.0f}, {0.0f, 70.0f}, {780.0f, 80.0f});
    _countdown.Reset(Label(countRt, "CountdownText", 46.0f, ColorRGB(0x424242)));

    // Close button: top right of the screen, as ads put it.
    Image* close = Panel(canvas, "Close", "circle", ColorRGB(0xFFFFFF, 0.95f));
    close->rectTransform()->Place({1.0f, 1.0f}, {-90.0f, -110.0f}, {120.0f, 120.0f});
    RectTransform* cross = engine::CreateUIObject("Cross", close->rectTransform());
    cross->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    auto* crossImg = cross->gameObject()->AddComponent<Image>();
    crossImg->SetSprite(engine::Sprites::Get("cross"));
    crossImg->SetColor(ColorRGB(0x212121));
    crossImg->raycastTarget = false;
    auto* button = close->gameObject()->AddComponent<engine::Button>();
    // Goes through PressClose, so a real tap and a call from code pass the same check.
    button->onClick += [this] { PressClose(); };
    _close.Reset(close->gameObject());
}

void AdOverlay::Open(const Content& content, double now) {
    _content = content;
    if (!_root) Build();
    _root->SetActive(true);
    _kind->SetText(_content.kind);
    _headline->SetText("<b>" + _content.headline + "</b>");
    _body->SetText(_content.body);
    _accent->SetColor(_content.accent);
    _progress->SetColor(_content.accent);
    _progress->SetFillAmount(0.0f);
    _close->SetActive(false);
    _openedAt = now;
    // No countdown shows -1, so the text is written afresh even if the last ad stopped at the same
    // number.
    _shownSeconds = -1;
    SetOpen(true);
    _closeAllowed = false;
    _completed = false;
    // Fills in the countdown and button before the first frame. An ad with a length of 0 completes
    // inside this call.
    Tick(now);
}

void AdOverlay::ShowCountdown(int secondsLeft) {
    // Tick calls this every time, but the text is rebuilt only when the whole second changes.
    if (secondsLeft == _shownSeconds) return;
    _shownSeconds = secondsLeft;
    if (_completed) {
        _countdown->SetText(_content.rewarded ? "<b>Reward earned!</b> Close to collect" : "Thanks for watching");
    } else if (_content.rewarded) {
        _countdown->SetText("Reward in " + std::to_string(secondsLeft) + " s");
    } else {
        _countdown->SetText("Ad closes in " + std::to_string(secondsLeft) + " s");
    }
}

void AdOverlay::Tick(double now) {
    if (!_open) return;
    const double elapsed = now - _openedAt;
    // The lower bound keeps the division defined for an ad with no length.
    const double length = std::max(0.01, _content.seconds);
    _progress->SetFillAmount(static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0)));
    if (!_closeAllowed && elapsed >= _content.closeAfter) {
        _closeAllowed = true;
        _close->SetActive(true);
    }
    // Completion also unlocks closing, so a closeAfter longer than the ad cannot trap the player:
    // with 5 s of ad and a closeAfter of 9, the button appears at 5.
    if (!_completed && elapsed >= _content.seconds) {
        // Set before the callback, so onCompleted runs once per Open.
        _completed = true;
        _shownSeconds = -1;
        if (!_closeAllowed) {
            _closeAllowed = true;
            _close->SetActive(true);
        }
        if (onCompleted) onCompleted();
    }
    // Rounding up keeps the count at 1 or more until completion: 2.3 s into an 8 s ad, 5.7 s
    // remain and 6 is shown.
    ShowCountdown(_completed ? 0 : static_cast<int>(std::ceil(_content.seconds - elapsed)));
}

bool AdOverlay::PressClose() {
    // _closeAllowed keeps its value after Hide, so _open has to be checked too.
    if (!_open || !_closeAllowed) return false;
    if (onCloseTapped) onCloseTapped();
    return true;
}

void AdOverlay::Hide() {
    // The objects are only deactivated, ready for the next Open. onCompleted does not run for an
    // ad hidden early, because Tick returns while the overlay is closed.
    SetOpen(false);
    if (_root) _root->SetActive(false);
}

}  // namespace platform
