#pragma once
// Base of interactive controls: interactable flag (also gated by canvas groups above), and a
// colour tint of the target graphic for normal, pressed and disabled states that eases in
// over a tenth of a second, independent of the game's time scale.

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;  // defaults to the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

    bool isPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

protected:
    Graphic* target() const;
    bool _pressed = false;

private:
    bool _interactable = true;
};

}  // namespace engine
