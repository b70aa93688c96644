#pragma once
// The settings popup: sound and vibration switches whose knob slides and whose track fills
// when tapped; the stored switch changes when the slide ends. Sound is what the sound player
// plays at; vibration is stored and shown only.

#include "meta/screens/popups/UIPopupBase.h"

namespace engine {
struct ScreenSite;
class Image;
class RectTransform;
}  // namespace engine

class UISettingPopupController : public UIPopupBase {
public:
    static void Build(const engine::ScreenSite& site);
    static constexpr float kSwitchDuration = 0.25f;

    engine::Image* img_soundToggleFill = nullptr;
    engine::Image* img_vibrateToggleFill = nullptr;
    engine::RectTransform* rect_soundHandle = nullptr;
    engine::RectTransform* rect_vibrateHandle = nullptr;
    // Knob travel; the knob of a switch that is on rests at leftBorder.
    float rectWidth = 100.0f;
    float leftBorder = 0.0f, rightBorder = 0.0f;
    bool isSoundAnimating = false, isVibrateAnimating = false;

    void OnStartPopup() override;
    void OnOpen();
    void OnSoundToggleClick();
    void OnVibrateToggleClick();
    void OnTurnOnPopup() override { OnOpen(); }
    void OnTurnOffPopup() override;

private:
    struct Switch {
        engine::Image* fill;
        engine::RectTransform* knob;
        bool* animating;
        int (*read)();
        void (*write)(int);
    };
    Switch SoundSwitch();
    Switch VibrateSwitch();
    void Place(const Switch& s);
    void Toggle(const Switch& s);
};
