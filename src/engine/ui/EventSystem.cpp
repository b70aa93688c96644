/*
 * Turns raw pointer positions into UI events, keeping one PointerEventData per pointer.
 * PointerDown raycasts once and fixes who owns the selection, click, drag and press. PointerMove
 * and PointerUp then send events to those stored owners, even when the pointer has moved off them.
 * Handlers are looked up again just before most calls, since an earlier handler may have disabled
 * or destroyed the object.
 */
#include "engine/ui/EventSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Finds the first enabled component that implements T, which dynamic_cast can reach although T is
// no base of Component. Null, inactive or dying objects give null.
template <class T>
T* HandlerOn(GameObject* go) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return nullptr;
    for (const auto& c : go->components()) {
        if (c->IsDestroying() || !c->enabled()) continue;
        if (auto* h = dynamic_cast<T*>(c.get())) return h;
    }
    return nullptr;
}

// Logs what a handler throws so that the caller still finishes its own state changes, such as the
// cleanup in PointerUp.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e, what);
    } catch (...) {
        Log::Error(std::string("UI handler threw: ") + what);
    }
}

}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem es;
    return es;
}

PointerEventData& EventSystem::Slot(int id) {
    // Ids out of range share the first or last slot, while pointerId keeps the id as given.
    const int i = id < 0 ? 0 : (id >= kMaxPointers ? kMaxPointers - 1 : id);
    _pointers[static_cast<std::size_t>(i)].pointerId = id;
    return _pointers[static_cast<std::size_t>(i)];
}

const PointerEventData* EventSystem::pointer(int id) const {
    if (id < 0 || id >= kMaxPointers) return nullptr;
    return &_pointers[static_cast<std::size_t>(id)];
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) const {
    const auto& nodes = UISystem::nodes();
    // Goes from the last node to the first, so later nodes win. The first graphic hit is returned
    // even if it handles no events, which lets it block whatever lies beneath.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UINode& n = *it;
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts || !n.graphic->enabled()) continue;
        // A negative clip width means the node is not clipped.
        if (n.clip.z >= 0 && (screen.x < static_cast<float>(n.clip.x) || screen.y < static_cast<float>(n.clip.y) ||
                              screen.x > static_cast<float>(n.clip.x + n.clip.z) || screen.y > static_cast<float>(n.clip.y + n.clip.w)))
            continue;
        glm::vec2 local;
        if (!n.rect->ScreenPointToLocal(screen, local)) continue;
        // x and y are the lower corner, z and w the size: (-50, -20, 100, 40) accepts x from -50
        // to 50, edges included.
        const glm::vec4& r = n.local;
        if (local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w) return n.rect->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    const PointerEventData* e = pointer(id);
    if (!e) return false;
    // A press that began on the UI still counts after the pointer leaves it, so a drag off a panel
    // does not reach the scene.
    return static_cast<bool>(e->pointerCurrentRaycast) || (e->down && static_cast<bool>(e->pointerPressRaycast));
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = _selected.get();
    if (old == go) return;
    // Stored before OnDeselect runs, so the handler already sees the new selection.
    _selected.Reset(go);
    if (auto* h = HandlerOn<IDeselectHandler>(old)) Guarded("OnDeselect", [&] { h->OnDeselect(); });
}

void EventSystem::Reset() {
    for (auto& e : _pointers) {
        // An open drag gets its end event before the slot is wiped; no up or click event is sent.
        if (e.down && e.dragging)
            if (auto* h = HandlerOn<IEndDragHandler>(e.pointerDrag.get())) Guarded("OnEndDrag", [&] { h->OnEndDrag(e); });
        e = PointerEventData{};
    }
}

void EventSystem::PointerDown(int id, glm::vec2 pos) {
    PointerEventData& e = Slot(id);
    if (e.down) PointerUp(id, e.position);  // a lost release: close the old press first
    e.position = e.pressPosition = pos;
    e.delta = {0, 0};
    e.dragging = false;
    e.useDragThreshold = true;
    e.down = true;
    GameObject* hit = RaycastTop(pos);
    e.pointerCurrentRaycast.Reset(hit);
    e.pointerPressRaycast.Reset(hit);

    GameObject* selectOwner = nullptr;
    FindHandler<IDeselectHandler>(hit, &selectOwner);
    // Pressing something with no IDeselectHandler owner clears the selection. This runs before
    // OnPointerDown, so the old selection is told first.
    SetSelectedGameObject(selectOwner);

    GameObject* clickOwner = nullptr;
    FindHandler<IPointerClickHandler>(hit, &clickOwner);
    e.pointerClick.Reset(clickOwner);
    e.eligibleForClick = clickOwner != nullptr;

    GameObject* dragOwner = nullptr;
    // An object that only handles the start of a drag is used when no IDragHandler is found.
    if (!FindHandler<IDragHandler>(hit, &dragOwner)) FindHandler<IBeginDragHandler>(hit, &dragOwner);
    e.pointerDrag.Reset(dragOwner);

    GameObject* pressOwner = nullptr;
    if (auto* h = FindHandler<IPointerDownHandler>(hit, &pressOwner)) {
        e.pointerPress.Reset(pressOwner);
        Guarded("OnPointerDown", [&] { h->OnPointerDown(e); });
    } else {
        // With no down handler, the click owner takes the press and can still receive OnPointerUp.
        e.pointerPress.Reset(clickOwner);
    }
}

void EventSystem::PointerMove(int id, glm::vec2 pos) {
    PointerEventData& e = Slot(id);
    e.delta = pos - e.position;
    e.position = pos;
    e.pointerCurrentRaycast.Reset(RaycastTop(pos));
    if (!e.down || !e.pointerDrag) return;
    // Measured from the press position, so slow moves add up: with a threshold of 10, steps of 4
    // pixels start the drag on the third.
    if (!e.dragging && (!e.useDragThreshold || glm::length(pos - e.pressPosition) >= pixelDragThreshold)) {
        e.dragging = true;
        // Dragging a list by a button inside it cancels the click; an object that owns both keeps
        // it.
        if (e.pointerDrag != e.pointerClick) e.eligibleForClick = false;
        if (auto* h = HandlerOn<IBeginDragHandler>(e.pointerDrag.get())) Guarded("OnBeginDrag", [&] { h->OnBeginDrag(e); });
    }
    if (e.dragging)
        if (auto* h = HandlerOn<IDragHandler>(e.pointerDrag.get())) Guarded("OnDrag", [&] { h->OnDrag(e); });
}

void EventSystem::PointerUp(int id, glm::vec2 pos) {
    PointerEventData& e = Slot(id);
    if (!e.down) return;
    // A release at a new position delivers one last OnDrag to a running drag, but never starts
    // one.
    if (pos != e.position) {
        e.delta = pos - e.position;
        e.position = pos;
        if (e.pointerDrag && e.dragging)
            if (auto* h = HandlerOn<IDragHandler>(e.pointerDrag.get())) Guarded("OnDrag", [&] { h->OnDrag(e); });
    }
    GameObject* hit = RaycastTop(pos);
    e.pointerCurrentRaycast.Reset(hit);
    if (auto* h = HandlerOn<IPointerUpHandler>(e.pointerPress.get())) Guarded("OnPointerUp", [&] { h->OnPointerUp(e); });
    GameObject* clickUnder = nullptr;
    FindHandler<IPointerClickHandler>(hit, &clickUnder);
    if (e.eligibleForClick && clickUnder && e.pointerClick == clickUnder) {
        const double now = Time::unscaledTime();
        // Clicks at 1.0, 1.2 and 1.6 s count 1, 2, 1. The count and time survive the cleanup
        // below, so the next press can continue the series.
        e.clickCount = now - e.clickTime < 0.3 ? e.clickCount + 1 : 1;
        e.clickTime = now;
        if (auto* h = HandlerOn<IPointerClickHandler>(clickUnder)) Guarded("OnPointerClick", [&] { h->OnPointerClick(e); });
    }
    if (e.dragging)
        if (auto* h = HandlerOn<IEndDragHandler>(e.pointerDrag.get())) Guarded("OnEndDrag", [&] { h->OnEndDrag(e); });
    // Cleared only after the up, click and end-drag handlers, which can still read the press
    // state.
    e.down = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
    e.pointerClick.Reset();
    e.pointerPressRaycast.Reset();
    // Touch pointers leave with their finger; the mouse stays where it is.
    if (id != 0) e.pointerCurrentRaycast.Reset();
}

}  // namespace engine
