#pragma once
// A one-line text input: a click focuses it (SDL text input starts), typed text is inserted at
// a blinking caret, Backspace/Delete/Left/Right/Home/End edit, Enter submits and Escape or a
// click elsewhere ends editing. `characterLimit` counts UTF-16 units (0 = no limit).

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;
class Image;

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);

    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Color caretColor{0.15f, 0.15f, 0.2f, 1};
    float caretWidth = 4.0f;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    std::size_t caretPosition() const { return _caret; }  // in code points

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDeselect() override;
    void Update() override;
    void OnDisable() override;

private:
    void Insert(std::string_view utf8);
    void Refresh();
    std::size_t ByteOffset(std::size_t codepoint) const;
    std::size_t CodepointCount() const;
    std::string _text;
    std::size_t _caret = 0;
    bool _focused = false;
    double _blinkStart = 0;
    Ref<Image> _caretImage;
};

}  // namespace engine
