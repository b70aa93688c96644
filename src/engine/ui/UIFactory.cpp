/*
 * Assembles UI objects from CreateUIObject plus components, and returns the component or rectangle
 * the caller goes on to configure. TextButton is built from Place and Label, so its caption is a
 * stretched child of the button.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform* UIFactory::Stretch(RectTransform* rt) {
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on opposite corners of the parent, a zero size delta leaves no margin and
    // the rectangle follows the parent's size.
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

RectTransform* UIFactory::Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Text* UIFactory::Label(const char* name, RectTransform* parent, const std::string& text, float size) {
    RectTransform* rt = Stretch(CreateUIObject(name, parent));
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    return label;
}

Button* UIFactory::TextButton(const char* name, RectTransform* parent, const std::string& caption,
                              Color color, glm::vec2 anchor, glm::vec2 position) {
    RectTransform* rt = Place(CreateUIObject(name, parent), anchor, position, {420.0f, 160.0f});
    // The Image sits on the button's own object and the caption on a child, which is walked later,
    // so the text draws over the colour.
    rt->gameObject()->AddComponent<Image>()->SetColor(color);
    auto* button = rt->gameObject()->AddComponent<Button>();
    Label("Caption", rt, caption, 64.0f);
    return button;
}

Canvas* UIFactory::ScreenCanvas(const char* name, int order) {
    RectTransform* rt = CreateUIObject(name, nullptr);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    return canvas;
}

RectTransform* UIFactory::Root(Canvas* canvas) { return canvas->gameObject()->GetComponent<RectTransform>(); }

}  // namespace engine
