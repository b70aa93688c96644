/*
 * Runs the sound and vibration switches of the settings popup through one shared path. A Switch
 * bundles the widgets, the animation flag and the UserData getter and setter of one setting; Place
 * sets it at once on opening, and Toggle slides it on a click.
 */
#include "meta/popups/UISettingPopupController.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/UserData.h"

void UISettingPopupController::OnStartPopup() {
    // The knob's two ends lie around the centre: a width of 100 gives -50 and 50. Place and Toggle
    // rely on them being set.
    leftBorder = -0.5f * rectWidth;
    rightBorder = 0.5f * rectWidth;
}

UISettingPopupController::Switch UISettingPopupController::SoundSwitch() {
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

// On (1) means a full fill with the knob at the left end; off (0) means an empty fill with the
// knob at the right.
void UISettingPopupController::Place(const Switch& s) {
    const int status = s.read();
    if (s.fill) s.fill->SetFillAmount(static_cast<float>(status));
    if (s.knob) s.knob->SetAnchoredPosition({status == 1 ? leftBorder : rightBorder, s.knob->anchoredPosition().y});
}

void UISettingPopupController::OnSoundToggleClick() { Toggle(SoundSwitch()); }
void UISettingPopupController::OnVibrateToggleClick() { Toggle(VibrateSwitch()); }

void UISettingPopupController::Toggle(const Switch& s) {
    if (*s.animating) return;
    *s.animating = true;
    if (s.knob) engine::Tween::Kill(s.knob);
    if (s.fill) engine::Tween::Kill(s.fill);
    const bool on = s.read() == 1;
    const int target = on ? 0 : 1;
    if (s.fill) engine::TweenFillAmount(*s.fill, static_cast<float>(target), kSwitchDuration).SetEase(engine::Ease::OutBack);
    // Copied out of s, which is a temporary that is gone by the time the slide completes. The
    // flag's pointer leads to a member of this popup.
    bool* animating = s.animating;
    auto write = s.write;
    auto done = [animating, write, target] {
        *animating = false;
        write(target);
    };
    // The setting is stored when the knob arrives, or at once without a knob, so a click during
    // the slide is ignored.
    if (s.knob)
        engine::TweenAnchorPosX(*s.knob, on ? rightBorder : leftBorder, kSwitchDuration)
            .SetEase(engine::Ease::OutBack)
            .OnComplete(done);
    else
        done();
}

void UISettingPopupController::OnTurnOffPopup() {
    // Cleared by hand so that a slide cut short by closing can't leave its switch refusing clicks.
    isSoundAnimating = isVibrateAnimating = false;
    for (engine::Object* o : {static_cast<engine::Object*>(rect_soundHandle), static_cast<engine::Object*>(rect_vibrateHandle),
                              static_cast<engine::Object*>(img_soundToggleFill), static_cast<engine::Object*>(img_vibrateToggleFill)})
        if (o) engine::Tween::Kill(o);
}
