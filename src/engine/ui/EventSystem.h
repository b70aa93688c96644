#pragma once
// Pointer events for the UI. Each frame the pointer stream is hit-tested against the canvases
// (top canvas and last sibling first); handlers are found by walking up from the object hit.
// Press, release and click go to the first object up the chain that handles each; a drag
// starts once the pointer has moved `pixelDragThreshold` pixels (10) from where it was
// pressed, and a drag handled by another object than the click cancels the click.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};       // screen pixels, origin bottom left
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};  // where the pointer went down
    Ref<GameObject> pointerCurrentRaycast;  // object under the pointer now
    Ref<GameObject> pointerPressRaycast;    // object hit when pressed
    Ref<GameObject> pointerPress;           // handled the press (receives the release)
    Ref<GameObject> pointerClick;           // would receive the click
    Ref<GameObject> pointerDrag;            // receives drag events
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a press handler may clear it (joysticks follow every move)
    bool down = false;
    int clickCount = 0;
    double clickTime = 0;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Selection changes (input fields take keyboard focus when selected).
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    static EventSystem& current();

    float pixelDragThreshold = 10.0f;

    // Feeds one pointer event (screen pixels, origin bottom left).
    void PointerDown(int pointerId, glm::vec2 screen);
    void PointerMove(int pointerId, glm::vec2 screen);
    void PointerUp(int pointerId, glm::vec2 screen);
    // Cancels every press (app paused, scene changed).
    void Reset();

    // Topmost UI object that blocks raycasts under a screen point, or nullptr.
    GameObject* RaycastTop(glm::vec2 screen) const;
    // True while the given pointer is over (or pressed on) a UI object: game code ignores it.
    bool IsPointerOverGameObject(int pointerId = 0) const;

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* go);

    const PointerEventData* pointer(int pointerId) const;

private:
    static constexpr int kMaxPointers = 11;
    PointerEventData& Slot(int pointerId);
    std::array<PointerEventData, kMaxPointers> _pointers{};
    Ref<GameObject> _selected;
};

// Walks from `go` up the hierarchy and returns the first enabled component implementing T.
template <class T>
T* FindHandler(GameObject* go, GameObject** owner = nullptr) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = t->gameObject();
                return h;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
