/*
 * Gates the game behind a stored flag: the start hook opens the popup while the flag is 0, and
 * accepting sets it to 1 and closes. Build makes the frame, puts the two addresses into the body
 * text as link IDs and hands that text to a LinkToURL, which opens them on a click.
 */
#include "meta/screens/popups/UIPolicyPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/screens/popups/LinkToURL.h"
#include "meta/screens/popups/PopupLook.h"

void UIPolicyPopup::OnStartPopup() {
    // A fresh install has no stored value, so the default of 0 counts as not accepted.
    if (engine::PlayerPrefs::GetInt(KEY_POLICY_VALID, 0) == 0) DisplayPopup(true);
}

void UIPolicyPopup::OnAcceptPolicy() {
    // Accepting again after opening the popup from the settings just writes the same 1.
    engine::PlayerPrefs::SetInt(KEY_POLICY_VALID, 1);
    DisplayPopup(false);
}

void UIPolicyPopup::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    PopupLook::Frame frame = PopupLook::Make("PolicyPopup", site.root, {920, 1180}, "PRIVACY", Blue);
    auto* popup = frame.root->gameObject()->AddComponent<UIPolicyPopup>();
    PopupLook::Attach(*popup, frame);

    // The addresses come from the settings, with these fallbacks. Each is placed between double
    // quotes in a link tag, so it must not contain one itself.
    const std::string policy = engine::Settings::GetString("links.privacyPolicy", "http://127.0.0.1:8787/privacy");
    const std::string terms = engine::Settings::GetString("links.termsOfUse", "http://127.0.0.1:8787/terms");
    engine::RectTransform* bodyRt = Node("Body", frame.panel, {0.5f, 1.0f}, {0, -210}, {780, 640});
    engine::Text* body = Label("Text", bodyRt, "", 44, Ink, engine::TextAnchor::UpperLeft, false);
    body->lineSpacing = 1.15f;
    body->SetText(
        "Welcome to <b>Hide & Seek</b>!<br><br>We keep your progress on this device and send anonymous play "
        "statistics that help us make the game better. Ads may be shown between games.<br><br>Please read our "
        "<color=#1F7FC4><u><link=\"" + policy + "\">Privacy Policy</link></u></color> and <color=#1F7FC4><u><link=\"" +
        terms + "\">Terms of Use</link></u></color>. Tap ACCEPT to agree and play.");
    body->raycastTarget = true;  // clicks on the links
    auto* links = bodyRt->gameObject()->AddComponent<LinkToURL>();
    links->privacyText = body;
    // LinkToURL reads the render mode from this canvas to decide whether a click needs a camera.
    links->canvas = site.root->canvas();

    engine::Button* accept = PillButton("BtnAccept", frame.panel, "ACCEPT", {0.5f, 0.0f}, {0, 60}, {560, 170}, Hide,
                                        HideLip, nullptr, 76);
    accept->onClick += engine::Delegate<void()>(popup, &UIPolicyPopup::OnAcceptPolicy);
}
