#pragma once
// Base of the meta popups: shown, the holder turns on and the main panel bounces in from
// nothing; hidden, the holder turns off. Subclasses say what happens on each.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UIPopupBase : public engine::Component {
public:
    static constexpr float kOpenDuration = 0.35f;

    engine::GameObject* m_panelHolder = nullptr;
    engine::Transform* m_panelMain = nullptr;
    bool isDisplay = false;

    void Start() override { OnStartPopup(); }

    // The start hook: runs once when the object starts (nothing in the base).
    virtual void OnStartPopup() {}
    virtual void DisplayPopup(bool display);
    virtual void OnTurnOnPopup() = 0;
    virtual void OnTurnOffPopup() = 0;
};
