#pragma once
// Input as the game reads it: one pointer stream for mouse and touch (window pixels, origin
// top-left), keyboard state with this frame's presses, typed text, and a game controller's left
// stick and face buttons (the buttons are keys; the pad's d-pad is the arrow keys). The window
// feeds it each frame; tests inject events the same way.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    glm::vec2 position;
    int pointerId;  // 0 for the mouse, finger ids for touch
};

enum class Key : std::uint8_t {
    Unknown, Left, Right, Up, Down, W, A, S, D, Space, Enter, Escape, Backspace, Delete, Tab,
    Home, End, F1, F2, F3, F4, F5, F12, Shift, Ctrl,
    // A game controller's buttons (south, east, west, north face buttons, start).
    PadA, PadB, PadX, PadY, PadStart, Count
};

class Input {
public:
    Input() { _events.reserve(64); _nextEvents.reserve(64); }

    // --- game side ---
    const std::vector<PointerEvent>& pointerEvents() const { return _events; }
    bool pointerDown() const { return _pointerDown; }
    glm::vec2 pointerPosition() const { return _pointerPosition; }
    bool GetKey(Key k) const { return _keys[Index(k)]; }
    bool GetKeyDown(Key k) const { return _pressed[Index(k)]; }
    bool GetKeyUp(Key k) const { return _released[Index(k)]; }
    // How often the key was typed this frame: fresh presses plus the system's auto-repeats
    // while it is held. Text editing reads this, so a held or quickly tapped Backspace
    // deletes one character per stroke, not one per frame.
    int GetKeyTyped(Key k) const { return _typed[Index(k)]; }
    const std::string& textInput() const { return _text; }
    // The game controller's left stick, each axis in -1..1 with +y up; zero without a pad.
    glm::vec2 padStick() const { return _stick; }

    // --- feeding side (window, tests); takes effect at the next BeginFrame ---
    void InjectPointer(PointerPhase phase, glm::vec2 position, int pointerId = 0);
    // `repeat` marks the system's auto-repeat of a held key: it counts as typed, not pressed.
    void InjectKey(Key key, bool down, bool repeat = false);
    void InjectText(const std::string& utf8) { _nextText += utf8; }
    void InjectPadStick(glm::vec2 value) { _nextStick = value; }

    // Makes the injected events this frame's events.
    void BeginFrame();

    static Input& Current();

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::vector<PointerEvent> _events, _nextEvents;
    std::bitset<static_cast<std::size_t>(Key::Count)> _keys, _pressed, _released, _nextKeys;
    std::bitset<static_cast<std::size_t>(Key::Count)> _nextPressed, _nextReleased;
    std::array<std::uint8_t, static_cast<std::size_t>(Key::Count)> _typed{}, _nextTyped{};
    std::string _text, _nextText;
    glm::vec2 _pointerPosition{0.0f};
    glm::vec2 _stick{0.0f}, _nextStick{0.0f};
    bool _pointerDown = false;
};

}  // namespace engine
