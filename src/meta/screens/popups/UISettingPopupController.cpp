/*
 * Drives two sliding switches through one shared routine. Each switch is described by a small
 * bundle of its images, its busy flag and the UserData functions that read and write it, so Place
 * and Toggle need not know which one they handle. Start computes the two knob positions, each
 * opening places the knobs from the stored values, and a tap animates first and stores afterwards.
 * Closing stops the slides and frees the flags. Build also wires the buttons that open the name
 * and policy popups.
 */
#include "meta/screens/popups/UISettingPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/UserData.h"
#include "meta/screens/popups/PopupLook.h"
#include "meta/screens/popups/UIPolicyPopup.h"
#include "meta/screens/popups/UsernamePopupController.h"
#include "platform/os/OsServices.h"

void UISettingPopupController::OnStartPopup() {
    // Runs once, so rectWidth must have its final value before the start. Build sets -120, which
    // gives leftBorder = 60 and rightBorder = -60: the names are then swapped with regard to the
    // screen.
    leftBorder = -0.5f * rectWidth;
    rightBorder = 0.5f * rectWidth;
}

UISettingPopupController::Switch UISettingPopupController::SoundSwitch() {
    // Built anew on each call, so the bundle holds the current pointers; the busy flag is passed
    // by address because Toggle has to change the member itself.
    return {img_soundToggleFill, rect_soundHandle, &isSoundAnimating, &UserData::SoundStatus, &UserData::SetSoundStatus};
}
UISettingPopupController::Switch UISettingPopupController::VibrateSwitch() {
    return {img_vibrateToggleFill, rect_vibrateHandle, &isVibrateAnimating, &UserData::VibrationStatus,
            &UserData::SetVibrationStatus};
}

void UISettingPopupController::OnOpen() {
    Place(SoundSwitch());
    Place(VibrateSwitch());
}

void UISettingPopupController::Place(const Switch& s) {
    const int status = s.read();
    if (s.fill) s.fill->SetFillAmount(static_cast<float>(status));
    // Only x moves; y keeps its layout value. With Build's travel a stored 1 puts the knob at x =
    // 60 and a stored 0 at x = -60.
    if (s.knob) s.knob->SetAnchoredPosition({status == 1 ? leftBorder : rightBorder, s.knob->anchoredPosition().y});
}

void UISettingPopupController::OnSoundToggleClick() { Toggle(SoundSwitch()); }
void UISettingPopupController::OnVibrateToggleClick() { Toggle(VibrateSwitch()); }

void UISettingPopupController::Toggle(const Switch& s) {
    // Taps during a slide are dropped. The stored value changes only at the end, so a second tap
    // would read the old status and aim for the same target again.
    if (*s.animating) return;
    *s.animating = true;
    if (s.knob) engine::Tween::Kill(s.knob);
    if (s.fill) engine::Tween::Kill(s.fill);
    const bool on = s.read() == 1;
    const int target = on ? 0 : 1;
    // Fill and knob use the same duration and ease, so they arrive together.
    if (s.fill) engine::TweenFillAmount(*s.fill, static_cast<float>(target), kSwitchDuration).SetEase(engine::Ease::OutBack);
    // The callback outlives this call, and s refers to a temporary of the click handler. The
    // members it needs are therefore copied out rather than s being captured.
    bool* animating = s.animating;
    auto write = s.write;
    auto done = [animating, write, target] {
        *animating = false;
        write(target);
    };
    // The knob's tween carries the completion. Without a knob there is nothing to wait for, so the
    // value is stored at once.
    if (s.knob)
        engine::TweenAnchorPosX(*s.knob, on ? rightBorder : leftBorder, kSwitchDuration)
            .SetEase(engine::Ease::OutBack)
            .OnComplete(done);
    else
        done();
}

void UISettingPopupController::OnTurnOffPopup() {
    // The flags are cleared here because a stopped slide cannot be relied on to do it, and a flag
    // left true would block that switch for good. The next opening places everything from the
    // stored values.
    isSoundAnimating = isVibrateAnimating = false;
    for (engine::Object* o : {static_cast<engine::Object*>(rect_soundHandle), static_cast<engine::Object*>(rect_vibrateHandle),
                              static_cast<engine::Object*>(img_soundToggleFill), static_cast<engine::Object*>(img_vibrateToggleFill)})
        if (o) engine::Tween::Kill(o);
}

namespace {

struct SwitchParts {
    engine::Image* fill;
    engine::RectTransform* knob;
    engine::Button* button;
};

// A row: the name on the left, a sliding switch on the right.
SwitchParts SwitchRow(engine::RectTransform* panel, const char* name, const char* caption, float y) {
    using namespace MetaStyle;
    engine::RectTransform* row = Node(name, panel, {0.5f, 1.0f}, {0, y}, {760, 130});
    engine::Text* label = Label("Label", row, caption, 58, Ink, engine::TextAnchor::MiddleLeft);
    // Keeps 300 units free on the right for the switch, which is 230 wide.
    label->rectTransform()->Stretch(10, 0, 300, 0);
    engine::Image* track = Panel("Switch", row, {1.0f, 0.5f}, {0, 0}, {230, 110}, ColorRGB(0xC9D2E3), "pill");
    engine::Image* fill = Panel("Fill", track->rectTransform(), {0.5f, 0.5f}, {0, 0}, {230, 110}, Hide, "pill");
    fill->fillSliced = true;
    // The button sits on the track, so the fill above it must let touches through.
    fill->raycastTarget = false;
    // At x = 60 the 92-wide knob reaches 106 of the track's half width of 115. That leaves 9
    // units, the same as above and below it in the 110-high track.
    engine::Image* knob = Icon("circle", track->rectTransform(), {0.5f, 0.5f}, {0, 0}, 92, Paper);
    auto* button = track->gameObject()->AddComponent<engine::Button>();
    MetaStyle::ClickSound(button);
    return {fill, knob->rectTransform(), button};
}

}  // namespace

void UISettingPopupController::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    // The header's gear opens it.
    PopupLook::Frame frame = PopupLook::Make("SettingsPopup", site.root, {900, 1060}, "SETTINGS", Blue);
    auto* popup = frame.root->gameObject()->AddComponent<UISettingPopupController>();
    PopupLook::Attach(*popup, frame);
    PopupLook::CloseButton(frame)->onClick += [popup] { popup->DisplayPopup(false); };

    const SwitchParts sound = SwitchRow(frame.panel, "Sound", "Sound", -260);
    const SwitchParts vibrate = SwitchRow(frame.panel, "Vibration", "Vibration", -420);
    popup->img_soundToggleFill = sound.fill;
    popup->rect_soundHandle = sound.knob;
    popup->img_vibrateToggleFill = vibrate.fill;
    popup->rect_vibrateHandle = vibrate.knob;
    // A negative travel rests the knob of a switch that is on at the right, as players expect.
    popup->rectWidth = -120.0f;
    sound.button->onClick += engine::Delegate<void()>(popup, &UISettingPopupController::OnSoundToggleClick);
    vibrate.button->onClick += engine::Delegate<void()>(popup, &UISettingPopupController::OnVibrateToggleClick);

    engine::Button* name = PillButton("BtnName", frame.panel, "CHANGE NAME", {0.5f, 1.0f}, {0, -590}, {620, 140}, Orange,
                                      OrangeLip, nullptr, 52);
    // The popup is looked up by name at the click, so the build order of the popups does not
    // matter and a missing one is ignored. The name must match the one its Build gives to
    // PopupLook::Make.
    name->onClick += [] {
        if (engine::GameObject* go = engine::GameObject::Find("UsernamePopup"))
            if (auto* names = go->GetComponent<UsernamePopupController>()) names->DisplayPopup(true);
    };
    engine::Button* policy = PillButton("BtnPolicy", frame.panel, "PRIVACY POLICY", {0.5f, 1.0f}, {0, -760}, {620, 140},
                                        InkSoft, Ink, nullptr, 52);
    policy->onClick += [] {
        if (engine::GameObject* go = engine::GameObject::Find("PolicyPopup"))
            if (auto* p = go->GetComponent<UIPolicyPopup>()) p->DisplayPopup(true);
    };
    engine::RectTransform* version = Node("Version", frame.panel, {0.5f, 0.0f}, {0, 40}, {700, 60});
    Label("Text", version, "Version " + platform::OsServices::Version(), 36, InkSoft)->fontStyle = engine::FontStyle::Regular;
}
