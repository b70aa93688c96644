/*
 * Subscribes to a button's click and plays the click effect through AudioManager. Awake and Start
 * both try to hook, and OnDestroy unsubscribes.
 */
#include "meta/BtnSoundAddOn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "meta/AudioManager.h"

void BtnSoundAddOn::Awake() { Hook(); }

// A button added after the add-on is found when the object starts.
void BtnSoundAddOn::Start() { Hook(); }

void BtnSoundAddOn::Hook() {
    // A button already found is already subscribed, so Start can't add a second handler and double
    // the sound.
    if (btnMain) return;
    btnMain = GetComponent<engine::Button>();
    if (btnMain) btnMain->onClick += engine::Delegate<void()>(this, &BtnSoundAddOn::OnClick);
}

void BtnSoundAddOn::OnDestroy() {
    if (btnMain) btnMain->onClick -= engine::Delegate<void()>(this, &BtnSoundAddOn::OnClick);
    btnMain = nullptr;
}

BtnSoundAddOn* BtnSoundAddOn::AttachTo(engine::Button* button) {
    if (!button) return nullptr;
    // Attaching twice returns the same add-on, so the button still clicks once.
    if (auto* existing = button->GetComponent<BtnSoundAddOn>()) return existing;
    return button->gameObject()->AddComponent<BtnSoundAddOn>();
}

void BtnSoundAddOn::OnClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFxSound(FxSoundClip::ButtonClick);
}
