/*
 * Asks for a player name by itself on the first start only, and saves a name that is not blank
 * when the player confirms.
 */
#include "meta/popups/UsernamePopupController.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "meta/UserData.h"

namespace {
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}
}  // namespace

void UsernamePopupController::OnStartPopup() {
    if (UserData::FirstNameChange()) return;
    DisplayPopup(true);
    // Set as soon as the popup is shown, so closing it without a name does not bring it back at
    // the next start.
    UserData::SetFirstNameChange(true);
}

void UsernamePopupController::OnTurnOnPopup() {
    if (warningText) warningText->SetActive(false);
    if (inputField && inputField->text().empty()) inputField->SetTextWithoutNotify(UserData::UserName());
}

void UsernamePopupController::OnChangeName() {
    // A missing field counts as blank text. Accepted names are stored untrimmed, outer spaces
    // included.
    const std::string text = inputField ? inputField->text() : std::string();
    if (IsBlank(text)) {
        if (warningText) warningText->SetActive(true);
        return;
    }
    UserData::SetUserName(text);
    DisplayPopup(false);
}
