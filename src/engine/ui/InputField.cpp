/*
 * Edits one line of UTF-8 text at a caret counted in code points, while the limit counts UTF-16
 * units and string edits need byte offsets; the helpers convert between them. Pointer, deselect
 * and disable events lead to ActivateInputField or DeactivateInputField. Update applies the
 * frame's keys while focused, and Refresh copies the text to the visible components. The caret
 * must stay between 0 and CodepointCount().
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// A lead byte from 0xF0 up starts a four-byte character, which UTF-16 stores as a surrogate pair,
// so it counts as 2: the letter a and an emoji give 3.
std::size_t Utf16Units(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// Whole code points of `s` that fit into `units` UTF-16 units.
std::string_view Fit(std::string_view s, std::size_t units) {
    std::size_t n = 0, i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const std::size_t u = c >= 0xF0 ? 2 : 1;
        // Stops before a character that would only half fit: with one unit left, an emoji is
        // dropped whole.
        if (n + u > units) break;
        n += u;
        i += len;
    }
    // A sequence broken off at the end of the input can carry i past the size, hence the clamp.
    return s.substr(0, std::min(i, s.size()));
}

// Drops control characters (tabs, newlines) that a one-line field does not take.
std::string Clean(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The cast keeps UTF-8 bytes from 0x80 up, which would compare as negative where char is
    // signed.
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) out.push_back(ch);
    return out;
}

}  // namespace

std::size_t InputField::CodepointCount() const {
    std::size_t n = 0;
    for (char ch : _text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

// Byte index at which code point cp starts: in "éa" code point 1 starts at byte 2. A cp at or past
// the end gives the size, so the caret can stand behind the last character.
std::size_t InputField::ByteOffset(std::size_t cp) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < _text.size(); ++i) {
        if ((static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) continue;
        if (n == cp) return i;
        ++n;
    }
    return _text.size();
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    std::string clean = Clean(t);
    std::string_view v = clean;
    if (characterLimit > 0) v = Fit(v, static_cast<std::size_t>(characterLimit));
    _text.assign(v);
    // A shorter text would otherwise leave the caret past its end.
    _caret = std::min(_caret, CodepointCount());
    Refresh();
}

void InputField::SetText(std::string_view t) {
    const std::string before = _text;
    SetTextWithoutNotify(t);
    // Compares the stored text, after cleaning and cutting, so setting "ab" plus a newline over
    // "ab" raises no event.
    if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::Insert(std::string_view utf8) {
    std::string clean = Clean(utf8);
    std::string_view add = clean;
    if (characterLimit > 0) {
        const std::size_t used = Utf16Units(_text);
        // The text may already exceed a limit that was lowered later; testing first keeps the
        // unsigned subtraction from wrapping around.
        const std::size_t room = used >= static_cast<std::size_t>(characterLimit) ? 0 : static_cast<std::size_t>(characterLimit) - used;
        add = Fit(add, room);
    }
    if (add.empty()) return;
    // The byte offset is taken before the caret advances, so the new text lands at the old caret
    // and the caret ends up behind it.
    _text.insert(ByteOffset(_caret), add);
    for (char ch : add)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++_caret;
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    // A press and its click both come here, so a call while focused must change nothing.
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _caret = CodepointCount();
    _blinkStart = Time::unscaledTime();
    // Focus is already set, so a call back into this method returns at once. Selecting comes
    // before StartTextInput: if another field is deselected by it, that field's StopTextInput runs
    // first and does not end the new input.
    if (EventSystem::current().currentSelectedGameObject() != gameObject()) EventSystem::current().SetSelectedGameObject(gameObject());
    if (Window* w = Window::Current()) w->StartTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes, so an OnDeselect that leads back here returns at once
    // and onEndEdit is raised once.
    _focused = false;
    if (Window* w = Window::Current()) w->StopTextInput();
    if (EventSystem::current().currentSelectedGameObject() == gameObject()) EventSystem::current().SetSelectedGameObject(nullptr);
    Refresh();
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Ends editing with the component, so onEndEdit is raised here too if the field had focus.
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (_focused && Engine::HasCurrent()) {
        const Input& in = Input::Current();
        bool moved = false;
        // Typed text goes in before the editing keys of the same frame are applied.
        if (!in.textInput().empty()) Insert(in.textInput()), moved = true;
        for (int n = in.GetKeyTyped(Key::Backspace); n > 0 && _caret > 0; --n) {
            // Erases from one code point start to the next, so a multi-byte character goes whole.
            const std::size_t a = ByteOffset(_caret - 1), b = ByteOffset(_caret);
            _text.erase(a, b - a);
            --_caret;
            moved = true;
            onValueChanged.Invoke(_text);
        }
        for (int n = in.GetKeyTyped(Key::Delete); n > 0 && _caret < CodepointCount(); --n) {
            const std::size_t a = ByteOffset(_caret), b = ByteOffset(_caret + 1);
            _text.erase(a, b - a);
            moved = true;
            onValueChanged.Invoke(_text);
        }
        for (int n = in.GetKeyTyped(Key::Left); n > 0 && _caret > 0; --n) --_caret, moved = true;
        for (int n = in.GetKeyTyped(Key::Right); n > 0 && _caret < CodepointCount(); --n) ++_caret, moved = true;
        if (in.GetKeyDown(Key::Home)) _caret = 0, moved = true;
        if (in.GetKeyDown(Key::End)) _caret = CodepointCount(), moved = true;
        if (moved) {
            // Restarting the blink shows the caret at once after typing or moving.
            _blinkStart = Time::unscaledTime();
            Refresh();
        }
        if (in.GetKeyDown(Key::Enter)) {
            // Listeners get onSubmit first, then onEndEdit from the deactivation; Escape raises
            // onEndEdit alone.
            onSubmit.Invoke(_text);
            DeactivateInputField();
        } else if (in.GetKeyDown(Key::Escape)) {
            DeactivateInputField();
        }
    }
    if (_caretImage) {
        // Visible for the first 0.53 seconds of each 1.06 second cycle, counted from the last
        // activity.
        const bool on = _focused && std::fmod(Time::unscaledTime() - _blinkStart, 1.06) < 0.53;
        _caretImage->SetEnabled(on);
        if (on && textComponent) {
            Text* t = textComponent.get();
            const glm::vec2 p = t->CaretPosition(_caret);
            const float h = std::max(t->lineHeight(), t->fontSize);
            auto* crt = _caretImage->rectTransform();
            const glm::vec2 pv = t->rectTransform()->pivot();
            crt->SetAnchors(pv, pv);  // anchor on the text's pivot: caret positions are pivot-relative
            crt->SetSizeDelta({caretWidth, h});
            crt->SetAnchoredPosition({p.x + caretWidth * 0.5f, p.y + h * 0.35f});
        }
    }
}

void InputField::Refresh() {
    if (textComponent) textComponent->SetText(_text);
    if (placeholder) placeholder->gameObject()->SetActive(_text.empty() && !_focused);
    // Made once, on the first refresh that has a text component, and hidden until Update shows it.
    if (!_caretImage && textComponent) {
        // The caret lives under the text so it shares its coordinates (pivot-relative).
        RectTransform* parent = textComponent->rectTransform();
        RectTransform* crt = CreateUIObject("Caret", parent);
        crt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        crt->SetPivot({0.5f, 0.5f});
        auto* img = crt->gameObject()->AddComponent<Image>();
        img->SetColor(caretColor);
        img->raycastTarget = false;
        img->SetEnabled(false);
        _caretImage.Reset(img);
    }
}

}  // namespace engine
