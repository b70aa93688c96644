#pragma once
// Asks for the player's name once, on the first start of an install. An empty or blank name
// is refused with a warning; anything else is stored as typed.

#include "meta/screens/popups/UIPopupBase.h"

namespace engine {
struct ScreenSite;
class GameObject;
class InputField;
}  // namespace engine

class UsernamePopupController : public UIPopupBase {
public:
    static void Build(const engine::ScreenSite& site);
    engine::InputField* inputField = nullptr;
    engine::GameObject* warningText = nullptr;

    void OnStartPopup() override;
    void OnChangeName();
    void OnTurnOnPopup() override;
    void OnTurnOffPopup() override {}
};
