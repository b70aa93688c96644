#pragma once
// The frame every meta popup shares: a popup object that stays active (so its start rule runs),
// a holder with the dim overlay, and a white panel with a coloured header band and a title.

#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine
class UIPopupBase;

namespace PopupLook {

struct Frame {
    engine::RectTransform* root;    // the popup object (carries the popup component)
    engine::RectTransform* holder;  // m_panelHolder
    engine::RectTransform* panel;   // m_panelMain
};

Frame Make(const char* name, engine::RectTransform* parent, glm::vec2 size, const char* title, engine::Color band);
// Links the frame to its popup and starts it hidden.
void Attach(UIPopupBase& popup, const Frame& frame);
// A close button at the panel's top-right corner.
engine::Button* CloseButton(const Frame& frame);

}  // namespace PopupLook
