/*
 * Runs the name dialog around one text field. Every opening loads the stored name and hides the
 * warning; OK and Enter both end in OnChangeName, which either warns and stays open or stores and
 * closes. Typing, OK and Enter reach the popup through callbacks wired in Build, while the random
 * button writes into the field and leaves the storing to OK.
 */
#include "meta/screens/popups/UsernamePopupController.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"
#include "meta/NameUltility.h"
#include "meta/UserData.h"
#include "meta/screens/popups/PopupLook.h"

namespace {
// Knows just these six ASCII characters as blank. An empty string never enters the loop and so
// counts as blank, while "  A " does not.
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}
}  // namespace

void UsernamePopupController::OnStartPopup() {
    if (UserData::FirstNameChange()) return;
    DisplayPopup(true);
    // The flag is set as soon as the popup has been shown, not when a name is stored, so a player
    // who cancels is not asked again at the next start.
    UserData::SetFirstNameChange(true);
}

void UsernamePopupController::OnTurnOnPopup() {
    if (warningText) warningText->SetActive(false);
    // Every opening starts from the stored name: a cancelled edit is not kept.
    if (inputField) inputField->SetTextWithoutNotify(UserData::UserName());
}

void UsernamePopupController::OnNameTyped(const std::string& text) {
    // Blank input leaves the warning up, since OK would still refuse it.
    if (warningText && !IsBlank(text)) warningText->SetActive(false);
}

void UsernamePopupController::OnCancel() { DisplayPopup(false); }

void UsernamePopupController::OnChangeName() {
    // A missing field reads as an empty name and takes the warning path, so the stored name is not
    // overwritten.
    const std::string text = inputField ? inputField->text() : std::string();
    if (IsBlank(text)) {
        if (warningText) warningText->SetActive(true);
        return;
    }
    UserData::SetUserName(text);
    DisplayPopup(false);
}

void UsernamePopupController::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    PopupLook::Frame frame = PopupLook::Make("UsernamePopup", site.root, {900, 760}, "YOUR NAME", Orange);
    auto* popup = frame.root->gameObject()->AddComponent<UsernamePopupController>();
    PopupLook::Attach(*popup, frame);

    engine::RectTransform* ask = Node("Ask", frame.panel, {0.5f, 1.0f}, {0, -200}, {800, 80});
    Label("Text", ask, "What should the others call you?", 42, InkSoft)->fontStyle = engine::FontStyle::Regular;
    // The field spans x = -360 to 240 and the random button 265 to 395, which leaves 25 units
    // between them.
    engine::Image* box = Panel("Input", frame.panel, {0.5f, 1.0f}, {-60, -300}, {600, 130}, PaperDim, "pill");
    auto* input = box->gameObject()->AddComponent<engine::InputField>();
    input->characterLimit = 16;
    engine::Text* text = Label("Text", box->rectTransform(), "", 56, Ink, engine::TextAnchor::MiddleLeft);
    text->rectTransform()->Stretch(40, 0, 40, 0);
    // Tags typed into a name show as plain characters instead of styling the text.
    text->richText = false;
    // A long name shrinks to the field rather than running out of it.
    text->wrap = false;
    text->autoSize = true;
    input->textComponent.Reset(text);
    engine::Text* hint = Label("Placeholder", box->rectTransform(), "Tap to type", 52, ColorRGB(0x9AA3B5),
                               engine::TextAnchor::MiddleLeft, false);
    hint->rectTransform()->Stretch(40, 0, 40, 0);
    input->placeholder.Reset(hint);
    popup->inputField = input;

    // A random nickname for those who cannot decide.
    engine::Button* dice = IconButton("BtnRandom", frame.panel, "star", {0.5f, 1.0f}, {330, -300}, 130, Gold, Paper);
    // Takes the first name of the batch, which must not be empty. Using SetText, not the variant
    // without notice, lets the change reach OnNameTyped and clear a warning.
    dice->onClick += [input] { input->SetText(NameUltility::Get6RandomNames().front()); };

    engine::RectTransform* warning = Node("Warning", frame.panel, {0.5f, 1.0f}, {0, -450}, {800, 60});
    Label("Text", warning, "Please type a name first", 40, Seek);
    popup->warningText = warning->gameObject();
    warning->gameObject()->SetActive(false);

    engine::Button* ok = PillButton("BtnOk", frame.panel, "OK", {0.5f, 0.0f}, {0, 50}, {460, 160}, Hide, HideLip, nullptr, 72);
    ok->onClick += engine::Delegate<void()>(popup, &UsernamePopupController::OnChangeName);
    // Enter in the field is the OK button; typing a name clears the warning.
    input->onSubmit += [popup](const std::string&) { popup->OnChangeName(); };
    input->onValueChanged += [popup](const std::string& t) { popup->OnNameTyped(t); };
    // Cancel keeps the stored name.
    PopupLook::CloseButton(frame)->onClick += engine::Delegate<void()>(popup, &UsernamePopupController::OnCancel);
}
