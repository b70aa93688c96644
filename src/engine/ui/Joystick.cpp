/*
 * Turns a finger, a program's hold, or keys and a controller stick into one direction of length at
 * most 1, and moves the handle to match. The pointer callbacks track a single finger by its id,
 * Hold and LetGo bracket control by the program, and Update polls keys and controller only when
 * neither of those is active. All three sources write the same _value, so the _touched and _held
 * flags decide who may change it. Create builds the objects and connects them.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Joystick::Start() {
    if (background && !_homeKnown) {
        _homePosition = background->anchoredPosition();
        _homeKnown = true;
    }
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (_touched || _held) return;  // one finger (or the program holding it) drives the stick
    // Without this, the first pixels of movement would be swallowed by the drag threshold and the
    // stick would lag behind the finger.
    e.useDragThreshold = false;
    _touched = true;
    _pointer = e.pointerId;
    if (background && floating) {
        // Home has to be stored before the base moves, in case a press comes before Start;
        // otherwise Release would return the base to the touched spot.
        if (!_homeKnown) _homePosition = background->anchoredPosition(), _homeKnown = true;
        background->SetPosition(glm::vec3(e.position, 0.0f));
    }
    // Runs after the base has moved, so the offset is measured from its new place.
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (_touched && e.pointerId == _pointer) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    // A second finger that was turned away has another id, so lifting it leaves the stick alone.
    if (e.pointerId == _pointer) Release();
}

void Joystick::OnDisable() { Release(); }

void Joystick::Release() {
    _touched = false;
    _pointer = -1;
    _value = {0, 0};
    if (handle) handle->SetAnchoredPosition({0, 0});
    if (background && floating && _homeKnown) background->SetAnchoredPosition(_homePosition);
}

void Joystick::Follow(glm::vec2 screen) {
    if (!background) return;
    glm::vec2 local;
    if (!background->ScreenPointToLocal(screen, local)) return;
    const glm::vec4 r = background->rect();
    // Half the shorter side is the full throw; the floor keeps an empty rectangle from dividing by
    // zero. With a 200 x 200 base, a finger 150 units right of centre gives 1.5, which is cut to
    // 1.
    const float radius = std::max(1e-3f, std::min(r.z, r.w) * 0.5f);
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    glm::vec2 v = (local - centre) / radius;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    // The dead zone affects only the reported value, while the handle still follows small pushes.
    // Nothing is rescaled: with a deadZone of 0.2, a push of 0.19 reports 0 and one of 0.21
    // reports 0.21.
    _value = glm::length(v) < deadZone ? glm::vec2(0) : v;
    if (handle) handle->SetAnchoredPosition(v * radius * handleRange);
}

void Joystick::Hold(glm::vec2 value) {
    const float len = glm::length(value);
    if (len > 1.0f) value /= len;
    _held = true;
    _value = value;
    if (handle && background) {
        const glm::vec4 r = background->rect();
        handle->SetAnchoredPosition(_value * std::min(r.z, r.w) * 0.5f * handleRange);
    }
}

void Joystick::LetGo() {
    // Without a hold there is nothing to undo, and going on would zero a value that a finger or
    // key is setting.
    if (!_held) return;
    _held = false;
    _value = {0, 0};
    if (handle) handle->SetAnchoredPosition({0, 0});
}

void Joystick::Update() {
    _keys = false;
    if (keyboard && !_touched && !_held && Engine::HasCurrent()) {
        const Input& in = Input::Current();
        glm::vec2 k{0, 0};
        if (in.GetKey(Key::Left) || in.GetKey(Key::A)) k.x -= 1;
        if (in.GetKey(Key::Right) || in.GetKey(Key::D)) k.x += 1;
        if (in.GetKey(Key::Up) || in.GetKey(Key::W)) k.y += 1;
        if (in.GetKey(Key::Down) || in.GetKey(Key::S)) k.y -= 1;
        const glm::vec2 pad = in.padStick();
        const float padLength = glm::length(pad);
        // Keys win over the controller stick. Opposite keys cancel to zero, which lets the stick
        // through again.
        if (k.x == 0 && k.y == 0 && padLength >= kPadDeadZone) {
            // A game controller's stick: analogue, past its dead zone.
            _keys = true;
            _value = padLength > 1.0f ? pad / padLength : pad;
            if (handle && background) {
                const glm::vec4 r = background->rect();
                handle->SetAnchoredPosition(_value * std::min(r.z, r.w) * 0.5f * handleRange);
            }
        } else if (k.x != 0 || k.y != 0) {
            _keys = true;
            // The branch guarantees a non-zero vector, which normalize needs. Up and right
            // together give about (0.71, 0.71), so diagonals are no faster than straight moves.
            _value = glm::normalize(k);
            if (handle && background) {
                const glm::vec4 r = background->rect();
                handle->SetAnchoredPosition(_value * std::min(r.z, r.w) * 0.5f * handleRange);
            }
        } else if (_value != glm::vec2(0)) {
            // Recentres once after the keys or stick are let go; later idle frames skip this
            // because the value is already zero.
            _value = {0, 0};
            if (handle) handle->SetAnchoredPosition({0, 0});
        }
    }
    if (background)
        if (auto* g = background->gameObject()->GetComponent<CanvasGroup>()) g->SetAlpha(touched() ? 1.0f : idleAlpha);
}

Joystick* Joystick::Create(RectTransform* parent, glm::vec2 amin, glm::vec2 amax, float baseSize) {
    RectTransform* zone = CreateUIObject("Joystick", parent);
    zone->SetAnchors(amin, amax);
    // With no size added to the anchors, the touch zone covers exactly the area between amin and
    // amax.
    zone->SetSizeDelta({0, 0});
    zone->SetAnchoredPosition({0, 0});
    auto* zoneImg = zone->gameObject()->AddComponent<Image>();
    zoneImg->SetColor({1, 1, 1, 0});  // invisible, catches the touches

    RectTransform* base = CreateUIObject("Base", zone);
    base->Place({0.5f, 0.5f}, {0, 0}, {baseSize, baseSize});
    // Update fades the stick through this group, which covers the ring, edge and knob together.
    base->gameObject()->AddComponent<CanvasGroup>();
    auto* ring = base->gameObject()->AddComponent<Image>();
    ring->SetSprite(Sprites::Get("circle"));
    ring->SetColor({0.1f, 0.12f, 0.2f, 0.35f});
    // The visible parts ignore raycasts, leaving the zone's image as the one that is hit.
    ring->raycastTarget = false;
    RectTransform* edge = CreateUIObject("Edge", base);
    edge->Stretch();
    auto* edgeImg = edge->gameObject()->AddComponent<Image>();
    edgeImg->SetSprite(Sprites::Get("ring"));
    edgeImg->SetColor({1, 1, 1, 0.85f});
    edgeImg->raycastTarget = false;

    RectTransform* knob = CreateUIObject("Knob", base);
    // The knob is a child of the base and anchored at its middle, so position (0, 0) is the rest
    // position that Release and LetGo restore.
    knob->Place({0.5f, 0.5f}, {0, 0}, {baseSize * 0.42f, baseSize * 0.42f});
    auto* knobImg = knob->gameObject()->AddComponent<Image>();
    knobImg->SetSprite(Sprites::Get("circle"));
    knobImg->SetColor({1, 1, 1, 0.95f});
    knobImg->raycastTarget = false;

    auto* j = zone->gameObject()->AddComponent<Joystick>();
    j->background.Reset(base);
    j->handle.Reset(knob);
    return j;
}

}  // namespace engine
