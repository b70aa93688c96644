#pragma once
// On-screen joystick. Its rectangle is the touch zone; a press there places the base under the
// finger (floating) or uses the base where it stands (fixed), and the knob follows the finger
// within `handleRange` of the base radius. Horizontal and Vertical are the knob's offset over
// the radius (-1..1, right and up positive) times `speedFactor`. On desktop the arrow keys and
// WASD, and a game controller's left stick, drive the same values while no finger holds the stick.

#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // A game controller's stick drives the joystick (like the arrow keys) once it leaves this.
    static constexpr float kPadDeadZone = 0.2f;
    bool touched() const { return _touched || _keys || _held; }
    float Horizontal() const { return _value.x * speedFactor; }
    float Vertical() const { return _value.y * speedFactor; }
    glm::vec2 Direction() const { return _value * speedFactor; }

    Ref<RectTransform> background;  // the base ring
    Ref<RectTransform> handle;      // the knob, a child of the base
    bool floating = true;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    float speedFactor = 1.0f;
    bool keyboard = true;
    float idleAlpha = 0.55f;  // base alpha while nobody holds the stick (needs a CanvasGroup on it)

    // A program holds the stick (the autoplay bot, a replay) as a finger would: the value
    // (length clamped to 1) stands until the next Hold or LetGo; fingers and keys are ignored
    // meanwhile.
    void Hold(glm::vec2 value);
    void LetGo();
    bool held() const { return _held; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    void Start() override;

    // Builds a ready joystick (zone, base and knob) under a canvas rectangle.
    static Joystick* Create(RectTransform* parent, glm::vec2 zoneAnchorMin, glm::vec2 zoneAnchorMax, float baseSize = 300.0f);

private:
    void Follow(glm::vec2 screen);
    void Release();
    bool _touched = false;
    bool _keys = false;
    bool _held = false;
    int _pointer = -1;
    glm::vec2 _value{0};
    glm::vec2 _homePosition{0};
    bool _homeKnown = false;
};

}  // namespace engine
