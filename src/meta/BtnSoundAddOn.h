#pragma once
// Gives the button on the same object its click sound.

#include "engine/core/Component.h"

namespace engine {
class Button;
}

class BtnSoundAddOn : public engine::Component {
public:
    engine::Button* btnMain = nullptr;

    // Hooks the click sound as soon as the add-on exists, so that a button shown and pressed in
    // the same frame already clicks.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Adds the add-on to a button's object (the one line every button factory calls).
    static BtnSoundAddOn* AttachTo(engine::Button* button);

private:
    void Hook();
    void OnClick();
};
