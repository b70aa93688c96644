/*
 * Gathers injected input in next-frame buffers and publishes it all at once in BeginFrame, so what
 * the game reads holds still for the rest of the frame.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void Input::InjectPointer(PointerPhase phase, glm::vec2 position, int pointerId) {
    _nextEvents.push_back({phase, position, pointerId});
}

void Input::InjectKey(Key key, bool down, bool repeat) {
    const auto i = Index(key);
    if (down && _nextTyped[i] < 255) ++_nextTyped[i];
    if (repeat) return;
    // A tap that goes down and up between two frames leaves both pressed and released set, while
    // the key itself reads as up.
    if (down && !_nextKeys[i]) _nextPressed[i] = true;
    if (!down && _nextKeys[i]) _nextReleased[i] = true;
    _nextKeys[i] = down;
}

void Input::BeginFrame() {
    _events.swap(_nextEvents);
    _nextEvents.clear();
    for (const auto& e : _events) {
        _pointerPosition = e.position;
        if (e.phase == PointerPhase::Down) _pointerDown = true;
        if (e.phase == PointerPhase::Up) _pointerDown = false;
    }
    // Copied, not cleared: a held key stays down until its release is injected.
    _keys = _nextKeys;
    _pressed = _nextPressed;
    _released = _nextReleased;
    _nextPressed.reset();
    _nextReleased.reset();
    _typed = _nextTyped;
    _nextTyped.fill(0);
    _text.swap(_nextText);
    _nextText.clear();
    _stick = _nextStick;
}

Input& Input::Current() { return Engine::Current().input(); }

}  // namespace engine
