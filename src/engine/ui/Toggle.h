#pragma once
// An on/off control: a click flips `isOn`, shows the check graphic and raises onValueChanged.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Ref<GameObject> graphic;  // shown while on (a check mark)
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Show();
    bool _isOn = false;
};

}  // namespace engine
