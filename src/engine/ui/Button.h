#pragma once
// A clickable control: `onClick` runs when a press is released over the button while it is
// interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // As if clicked (keyboard, tests); ignored when not interactable.
    void Press();
};

}  // namespace engine
