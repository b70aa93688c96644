/*
 * Draws the banner strip and reports taps on it. The first Show builds the whole UI tree; later
 * calls reuse it, changing only the text and the active flag. Hide therefore keeps the objects,
 * and visibility is read from the root's own flag and not stored a second time.
 */
#include "platform/sdk/ads/AdBanner.h"

#include "engine/ui/Button.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AdUi.h"

namespace platform {

using engine::ColorRGB;
using engine::Image;
using engine::RectTransform;
using ad_ui::Label;
using ad_ui::Panel;

AdBanner::~AdBanner() { ad_ui::DestroyLater(_root); }

void AdBanner::Show(const std::string& message) {
    if (!_root) {
        // Below the full-screen ads, above the game.
        RectTransform* canvas = ad_ui::Canvas("AdBanner", AdOverlay::SortingOrder - 1);
        _root.Reset(canvas->gameObject());
        Image* strip = Panel(canvas, "Strip", "white", ColorRGB(0x263238));
        RectTransform* rt = strip->rectTransform();
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        rt->SetPivot({0.5f, 0.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, Height});
        // onTapped is looked up at the time of the tap, so it may be set or replaced after the
        // strip is built. The handler holds this, which is one reason the class cannot be copied.
        strip->gameObject()->AddComponent<engine::Button>()->onClick += [this] {
            if (onTapped) onTapped();
        };
        Image* edge = Panel(rt, "Edge", "white", ColorRGB(0xFFC107));
        edge->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        edge->rectTransform()->SetPivot({0.5f, 1.0f});
        edge->rectTransform()->SetSizeDelta({0.0f, 6.0f});
        Image* badge = Panel(rt, "AdBadge", "pill", ColorRGB(0xFFC107));
        badge->rectTransform()->Place({0.0f, 0.5f}, {40.0f, 0.0f}, {110.0f, 64.0f});
        Label(badge->rectTransform(), "AdBadgeText", 40.0f, ColorRGB(0x212121))->SetText("<b>Ad</b>");
        RectTransform* msg = engine::CreateUIObject("Message", rt);
        // The 180 unit inset leaves room at the left for the badge, which is 110 wide.
        msg->Stretch(180.0f, 0.0f, 40.0f, 0.0f);
        _message.Reset(Label(msg, "MessageText", 46.0f, ColorRGB(0xECEFF1), engine::TextAnchor::MiddleLeft));
        _message->wrap = false;
        _message->autoSize = true;
    }
    _message->SetText(message);
    _root->SetActive(true);
}

void AdBanner::Hide() {
    if (_root) _root->SetActive(false);
}

// Reads false before the first Show, when there is no root yet.
bool AdBanner::isVisible() const { return _root && _root->activeSelf(); }

}  // namespace platform
