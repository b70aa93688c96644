/*
 * Tracks whether a control is held and moves its graphic's tint towards the matching colour every
 * update. Presses count only while the control is interactable, but a release or a disable clears
 * them regardless.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    // An object without a RectTransform has no canvas groups to ask, so its own flag decides.
    return !rt || UISystem::CanInteract(rt);
}

Graphic* Selectable::target() const {
    if (targetGraphic) return targetGraphic.get();
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

void Selectable::OnDisable() {
    _pressed = false;
    // Set at once, without easing, so no pressed tint is left behind.
    if (Graphic* g = target()) g->stateTint = normalColor;
}

void Selectable::Update() {
    Graphic* g = target();
    if (!g) return;
    const Color goal = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
    // A 0.02 s frame with a 0.1 s fade closes a fifth of the remaining gap; the cap at 1 prevents
    // overshoot.
    const float k = fadeDuration <= 0 ? 1.0f : std::min(1.0f, Time::unscaledDeltaTime() / fadeDuration);
    g->stateTint += (goal - g->stateTint) * k;
}

}  // namespace engine
