#pragma once
// Makes the links of a rich text clickable: a click on a link opens its link ID as a URL.

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

class LinkToURL : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Text* privacyText = nullptr;
    engine::Canvas* canvas = nullptr;

    void OnPointerClick(engine::PointerEventData& e) override;
};
