#pragma once
// Asks for the player's name once, on the first start of an install, and whenever the settings
// ask to change it. An empty or blank name is refused with a warning (gone once a name is typed);
// anything else is stored as typed. Enter submits; the close button cancels.

#include <string>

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
    void OnNameTyped(const std::string& text);
    void OnCancel();
    void OnTurnOnPopup() override;
    void OnTurnOffPopup() override {}
};
