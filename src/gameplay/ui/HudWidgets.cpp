/*
 * Creates styled UI objects under a given parent and returns the component the caller will go on
 * adjusting. Icon and TextButton are built on Panel and then override some of its settings, so a
 * change to Panel's defaults reaches them too. Nothing is kept between calls.
 */
#include "gameplay/ui/HudWidgets.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/BtnSoundAddOn.h"

namespace Game::UI {

engine::RectTransform* HudWidgets::Stretched(const char* name, engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Stretch();
    return rt;
}

engine::Image* HudWidgets::Panel(engine::RectTransform* parent, const char* name, glm::vec2 at, glm::vec2 position,
                                 glm::vec2 size, engine::Color colour, const char* sprite) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Place(at, position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::Get(sprite));
    // The view makes the comparisons below check the characters, not the pointers. `sprite` must
    // not be null.
    const std::string_view s = sprite;
    // Nine-slicing keeps the round corners in shape when the panel is stretched, as with a pill of
    // 720 by 50.
    if (s == "rounded" || s == "roundedSmall" || s == "pill") image->type = engine::Image::Type::Sliced;
    image->SetColor(colour);
    image->raycastTarget = false;
    return image;
}

engine::Text* HudWidgets::Label(engine::RectTransform* parent, const char* name, const std::string& text, float size,
                                engine::TextAnchor align, bool bold) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    // Fills the parent by default; callers that need another box call Stretch or Place again on
    // the result.
    rt->Stretch();
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->alignment = align;
    label->raycastTarget = false;
    if (bold) label->fontStyle = engine::FontStyle::Bold;
    return label;
}

engine::Image* HudWidgets::Icon(engine::RectTransform* parent, const char* sprite, glm::vec2 at, glm::vec2 position,
                                float size, engine::Color colour) {
    // The sprite name doubles as the object name.
    engine::Image* icon = Panel(parent, sprite, at, position, {size, size}, colour, sprite);
    // Undoes the slicing Panel may have chosen, so the picture scales as a whole and keeps its
    // proportions inside the square.
    icon->type = engine::Image::Type::Simple;
    icon->preserveAspect = true;
    return icon;
}

engine::Button* HudWidgets::TextButton(engine::RectTransform* parent, const char* name, const std::string& caption,
                                       engine::Color colour, glm::vec2 at, glm::vec2 position, glm::vec2 size,
                                       float fontSize) {
    engine::Image* back = Panel(parent, name, at, position, size, colour);
    // Panel turns pointer events off, and without them the button could not be pressed. The
    // caption on top keeps them off, so it does not catch the press.
    back->raycastTarget = true;
    auto* button = back->gameObject()->AddComponent<engine::Button>();
    engine::Text* text = Label(back->rectTransform(), "Caption", caption, fontSize);
    text->shadowOffset = {0, -5};
    BtnSoundAddOn::AttachTo(button);
    return button;
}

// Overwrites any shadow offset set earlier, such as the one TextButton gives its caption.
void HudWidgets::Outline(engine::Text* text, float width) {
    text->outlineWidth = width;
    text->outlineColor = {0.08f, 0.10f, 0.22f, 0.9f};
    text->shadowOffset = {0, -6};
}

}  // namespace Game::UI
