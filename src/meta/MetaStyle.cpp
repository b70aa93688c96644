/*
 * Builds the shared UI shapes by stacking small helpers: Node makes a placed rectangle, Panel and
 * Icon add an image to one, and Title styles a Label. The button helpers combine these, add a
 * Button component and then attach the click sound. Each helper returns the component it made, so
 * callers can adjust it afterwards.
 */
#include "meta/MetaStyle.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/BtnSoundAddOn.h"

namespace MetaStyle {

engine::RectTransform* Node(const char* name, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, glm::vec2 size) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Place(at, pos, size);
    return rt;
}

engine::Image* Panel(const char* name, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, glm::vec2 size,
                     engine::Color color, const char* sprite) {
    auto* img = Node(name, parent, at, pos, size)->gameObject()->AddComponent<engine::Image>();
    img->SetSprite(engine::Sprites::Get(sprite));
    // Slicing keeps the sprite's corners undistorted when the panel is stretched to its size.
    img->type = engine::Image::Type::Sliced;
    img->SetColor(color);
    return img;
}

engine::Image* Icon(const char* sprite, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, float size,
                    engine::Color color) {
    // The sprite name doubles as the object's name.
    auto* img = Node(sprite, parent, at, pos, {size, size})->gameObject()->AddComponent<engine::Image>();
    img->SetSprite(engine::Sprites::Get(sprite));
    img->SetColor(color);
    // Icons sit on top of buttons, so they must let taps through to what lies beneath.
    img->raycastTarget = false;
    return img;
}

engine::Text* Label(const char* name, engine::RectTransform* parent, const std::string& text, float size,
                    engine::Color color, engine::TextAnchor align, bool bold) {
    engine::RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = align;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    t->SetColor(color);
    t->raycastTarget = false;
    return t;
}

engine::Text* Title(const char* name, engine::RectTransform* parent, const std::string& text, float size) {
    engine::Text* t = Label(name, parent, text, size);
    // Outline and shadow scale with the font size, so titles keep their look: size 100 gives an
    // outline of 7 and a shadow 8 units down.
    t->outlineWidth = size * 0.07f;
    t->outlineColor = {0.09f, 0.11f, 0.24f, 0.95f};
    t->shadowOffset = {0.0f, -size * 0.08f};
    t->shadowColor = {0.05f, 0.06f, 0.15f, 0.45f};
    return t;
}

void ClickSound(engine::Button* button) { BtnSoundAddOn::AttachTo(button); }

engine::Button* PillButton(const char* name, engine::RectTransform* parent, const std::string& caption, glm::vec2 at,
                           glm::vec2 pos, glm::vec2 size, engine::Color face, engine::Color lip, const char* icon,
                           float captionSize) {
    // The lip is the button's own rectangle; the face sits on it, raised by a sixth of its height.
    engine::Image* base = Panel(name, parent, at, pos, size, lip);
    // The face is shorter than the base by 9% of the height and pinned to its top edge, so the lip
    // shows below it. A button 100 high has a face of 91 and a lip of 9.
    const float raise = size.y * 0.09f;
    engine::Image* top = Panel("Face", base->rectTransform(), {0.5f, 1.0f}, {0, 0}, {size.x, size.y - raise}, face);
    // Taps must reach the base, which is the object that carries the Button component.
    top->raycastTarget = false;
    auto* button = base->gameObject()->AddComponent<engine::Button>();
    // The button's target graphic is the face rather than the lip image on its own object.
    button->targetGraphic.Reset(top);
    engine::RectTransform* content = top->rectTransform();
    engine::Text* label = Title("Caption", content, caption, captionSize);
    if (icon) {
        // The icon's left edge sits 28% of the button height in from the face's left edge, and its
        // size follows the caption: 1.15 times, or 73.6 for the default 64.
        Icon(icon, content, {0.0f, 0.5f}, {size.y * 0.28f, 0}, captionSize * 1.15f);
        // Taking half the button height off the label's left side moves the centred caption right
        // by a quarter of that height, 25 units on a button 100 high, to make room for the icon.
        label->rectTransform()->Stretch(size.y * 0.5f, 0, 0, 0);
    }
    ClickSound(button);
    return button;
}

engine::Button* IconButton(const char* name, engine::RectTransform* parent, const char* icon, glm::vec2 at,
                           glm::vec2 pos, float size, engine::Color face, engine::Color iconColor) {
    engine::Image* bg = Panel(name, parent, at, pos, {size, size}, face, "roundedSmall");
    // The icon covers 66% of the square, leaving an even margin of 17% on each side.
    Icon(icon, bg->rectTransform(), {0.5f, 0.5f}, {0, 0}, size * 0.66f, iconColor);
    auto* button = bg->gameObject()->AddComponent<engine::Button>();
    ClickSound(button);
    return button;
}

engine::Image* DimOverlay(engine::RectTransform* parent) {
    engine::RectTransform* rt = engine::CreateUIObject("Dim", parent);
    rt->Stretch();
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    // Unlike Icon and Label, this leaves raycastTarget at its default, since the overlay is meant
    // to catch taps.
    img->SetColor(Dim);
    return img;
}

}  // namespace MetaStyle
