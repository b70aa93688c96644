/*
 * Keeps a flag and an optional graphic's active state in step; a click goes through SetIsOn, so it
 * raises the same event as a change from code.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    Show();
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    Show();
}

void Toggle::Show() {
    if (graphic) graphic->SetActive(_isOn);
}

void Toggle::Start() { Show(); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
