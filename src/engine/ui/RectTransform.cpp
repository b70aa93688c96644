/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a matrix to screen
 * pixels or world units. Nothing computed is stored: rect() and localToScreenMatrix() climb the
 * parents on each call until a root canvas, where RootSpace supplies the base, while
 * ComputeInParent does a single step from parent results the caller already has. Hit tests and
 * SetPosition run the same matrix backwards through its inverse. Only the sibling component
 * pointers are cached.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// A canvas that is not a root is laid out in its parent like an ordinary rectangle.
bool IsRoot(const RectTransform* rt) {
    const Canvas* c = rt->ownCanvas();
    return c && c->isRootCanvas();
}

// Shift along one screen axis that brings the span [lo, hi] inside [margin, extent - margin].
float ShiftInside(float lo, float hi, float extent, float margin) {
    // The low edge is tested first, so it wins when a span overhangs both sides. With extent 1080
    // and margin 20, the span [-30, 200] gives 50 and [1000, 1100] gives -40.
    if (lo < margin) return margin - lo;
    if (hi > extent - margin) return extent - margin - hi;
    return 0.0f;
}

// World offset in the camera's plane that slides a camera-facing canvas (rectangle `rect` in
// canvas units round `at`, `unit` world units per canvas unit) back inside the screen.
glm::vec3 KeepOnScreenShift(const Camera& cam, const glm::vec3& at, float viewHeight, const glm::vec4& rect,
                            glm::vec2 unit, float margin) {
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    // Zero sizes would end in a division by zero below, so the canvas then stays where it is.
    if (w <= 0.0f || h <= 0.0f || viewHeight <= 0.0f) return glm::vec3(0.0f);
    // A 1920 pixel high view that spans 10 world units gives 192 pixels per unit; the return
    // divides by it to turn the pixel shift back into world units.
    const float pixelsPerUnit = h / viewHeight;
    const glm::vec3 s = cam.WorldToScreenPoint(at);
    const glm::vec2 k = unit * pixelsPerUnit;  // pixels per canvas unit
    const float dx = ShiftInside(s.x + rect.x * k.x, s.x + (rect.x + rect.z) * k.x, w, margin);
    const float dy = ShiftInside(s.y + rect.y * k.y, s.y + (rect.y + rect.w) * k.y, h, margin);
    return (cam.transform()->right() * dx + cam.transform()->up() * dy) / pixelsPerUnit;
}

// Root canvas rectangle and its matrix to screen pixels or world units.
void RootSpace(const RectTransform* rt, glm::vec4& rect, glm::mat4& m) {
    // The canvas is used unchecked, so the object must carry one.
    const Canvas* c = rt->ownCanvas();
    if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
        const float s = c->scaleFactor();
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // The rectangle is centred on the origin in canvas units. A 540 x 960 window at scale 0.5
        // gives {-540, -960, 1080, 1920}, and the matrix takes its bottom left corner to -540 *
        // 0.5 + 270 = 0, the window's corner.
        rect = {-w * 0.5f / s, -h * 0.5f / s, w / s, h / s};
        m = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(w * 0.5f, h * 0.5f, 0.0f)), glm::vec3(s, s, 1.0f));
        return;
    }
    // Off the overlay there is no window to fill, so the size delta is the whole size and the
    // anchors play no part.
    const glm::vec2 size = rt->sizeDelta(), pivot = rt->pivot();
    rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Transform* t = rt->transform();
    glm::mat4 world = t->localToWorldMatrix();
    // Without an event camera the canvas keeps the orientation and scale of its own transform.
    if (c->faceCamera) {
        if (const Camera* cam = c->eventCamera()) {
            glm::vec3 ls = t->lossyScale();
            glm::vec3 at = t->position();
            const Transform* view = cam->transform();
            // The view's height at the canvas's depth, in world units.
            const float depth = glm::dot(at - view->position(), view->forward());
            // At depth 10 with a 60 degree field of view this is 2 * 10 * tan(30°), about 11.5
            // units.
            const float viewHeight = 2.0f * depth * std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
            if (c->maxScreenShare > 0.0f) {
                // Height on screen as a share of the view: world height over the view's height at that depth.
                const float share = size.y * c->worldScale * std::abs(ls.y) / viewHeight;
                // Scaling all axes alike keeps the proportions: a share of 0.5 against a limit of
                // 0.25 halves the canvas. The depth test leaves out canvases at or behind the near
                // plane, where the share means nothing.
                if (depth > cam->nearClipPlane && share > c->maxScreenShare) ls *= c->maxScreenShare / share;
            }
            // Comes after the size limit because the shift needs the final scale.
            if (c->keepOnScreen && depth > cam->nearClipPlane) {
                const glm::vec2 unit = glm::vec2(std::abs(ls.x), std::abs(ls.y)) * c->worldScale;
                at += KeepOnScreenShift(*cam, at, viewHeight, rect, unit, c->screenMargin);
            }
            // The camera's rotation replaces the canvas's own; position and scale are kept.
            world = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(view->rotation()) * glm::scale(glm::mat4(1.0f), ls);
        }
    }
    // Applied first to a point, so canvas units become world units before the transform's own
    // scale, and `rect` itself stays in canvas units.
    m = world * glm::scale(glm::mat4(1.0f), glm::vec3(c->worldScale, c->worldScale, c->worldScale));
}

}  // namespace

// With no parent the object is created without one and keeps its default layer; otherwise it takes
// the parent's layer.
RectTransform* CreateUIObject(const char* name, RectTransform* parent) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    if (parent) go->SetLayer(parent->gameObject()->layer());
    return go->AddComponent<RectTransform>();
}

// Rescans when the number of components differs from the last scan. The count starts at the
// largest size_t, so the first call scans. For each kind the first match in the list wins, and
// derived classes match too, such as Text for Graphic.
void RectTransform::Refresh() const {
    const auto& comps = gameObject()->components();
    if (comps.size() == _cachedComponents) return;
    _cachedComponents = comps.size();
    _graphic = nullptr, _group = nullptr, _canvas = nullptr, _mask = nullptr, _layout = nullptr;
    for (const auto& c : comps) {
        Component* p = c.get();
        if (!_graphic) _graphic = dynamic_cast<Graphic*>(p);
        if (!_group) _group = dynamic_cast<CanvasGroup*>(p);
        if (!_canvas) _canvas = dynamic_cast<Canvas*>(p);
        if (!_mask) _mask = dynamic_cast<RectMask*>(p);
        if (!_layout) _layout = dynamic_cast<LayoutGroup*>(p);
    }
}

// The comma operator runs Refresh before the pointer is read, here and in the four getters below.
Graphic* RectTransform::graphic() const { return Refresh(), _graphic; }
CanvasGroup* RectTransform::canvasGroup() const { return Refresh(), _group; }
Canvas* RectTransform::ownCanvas() const { return Refresh(), _canvas; }
RectMask* RectTransform::mask() const { return Refresh(), _mask; }
LayoutGroup* RectTransform::layoutGroup() const { return Refresh(), _layout; }

void RectTransform::Place(glm::vec2 at, glm::vec2 position, glm::vec2 size) {
    // Equal anchors span nothing of the parent, so the size delta below is the size itself.
    _anchorMin = _anchorMax = _pivot = at;
    _anchoredPosition = position;
    _sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _pivot = {0.5f, 0.5f};
    // In a parent 100 wide, left 10 and right 30 give a delta of -40, so a width of 60, and an
    // offset of -10. The centre lands at 40 and the edges at 10 and 70, which leaves the two
    // insets.
    _sizeDelta = {-(left + right), -(bottom + top)};
    _anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* p = parentRect();
    // Inverts the sum in rect(). In a parent 1000 wide, anchors 0.2 to 0.8 span 600, so a width of
    // 500 needs a delta of -100. For a root or a parentless rectangle the delta is the size.
    const glm::vec2 parentSize = p && !IsRoot(this) ? glm::vec2(p->rect().z, p->rect().w) : glm::vec2(0);
    _sizeDelta = size - (_anchorMax - _anchorMin) * parentSize;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // Both sizes are read first so that the other axis keeps its current one; axis 0 is the width,
    // 1 the height.
    glm::vec2 s{rect().z, rect().w};
    s[axis] = size;
    SetSize(s);
}

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent only, so a plain object in between ends the chain.
    const Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    // Starts with this rectangle itself and passes over nested canvases that are not roots.
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (IsRoot(r)) return r->ownCanvas();
    return nullptr;
}

glm::vec4 RectTransform::rect() const {
    if (IsRoot(this)) {
        glm::vec4 r;
        glm::mat4 m;
        RootSpace(this, r, m);
        return r;
    }
    const RectTransform* p = parentRect();
    // With no parent rectangle the span is zero and the size delta alone sets the size.
    const glm::vec4 pr = p ? p->rect() : glm::vec4(0);
    const glm::vec2 span = (_anchorMax - _anchorMin) * glm::vec2(pr.z, pr.w);
    const glm::vec2 size = span + _sizeDelta;
    // The origin is the pivot: a centred pivot and a size of 200 x 100 give {-100, -50, 200, 100}.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

glm::mat4 RectTransform::localToScreenMatrix() const {
    if (IsRoot(this)) {
        glm::vec4 r;
        glm::mat4 m;
        RootSpace(this, r, m);
        return m;
    }
    const RectTransform* p = parentRect();
    // No parent and no root canvas means there is no screen to map to.
    if (!p) return glm::mat4(1.0f);
    const glm::vec4 pr = p->rect();
    const glm::vec2 amin = glm::vec2(pr.x, pr.y) + _anchorMin * glm::vec2(pr.z, pr.w);
    const glm::vec2 amax = glm::vec2(pr.x, pr.y) + _anchorMax * glm::vec2(pr.z, pr.w);
    // The pivot picks the point between the two anchors from which the anchored position counts.
    // The transform's local position is not used, only its rotation and scale.
    const glm::vec2 pos = amin + (amax - amin) * _pivot + _anchoredPosition;
    const Transform* t = transform();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(pos, 0.0f)) * glm::mat4_cast(t->localRotation()) *
                            glm::scale(glm::mat4(1.0f), t->localScale());
    return p->localToScreenMatrix() * local;
}

// Same maths as rect() and localToScreenMatrix(), so a change to one must be made in the others.
// Taking the parent's results as arguments saves the climb to the root for each rectangle in a
// walk.
void RectTransform::ComputeInParent(const glm::vec4& pr, const glm::mat4& pm, glm::vec4& rect, glm::mat4& matrix) const {
    const glm::vec2 amin = glm::vec2(pr.x, pr.y) + _anchorMin * glm::vec2(pr.z, pr.w);
    const glm::vec2 amax = glm::vec2(pr.x, pr.y) + _anchorMax * glm::vec2(pr.z, pr.w);
    const glm::vec2 size = (amax - amin) + _sizeDelta;
    rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    const glm::vec2 pos = amin + (amax - amin) * _pivot + _anchoredPosition;
    const Transform* t = transform();
    matrix = pm * glm::translate(glm::mat4(1.0f), glm::vec3(pos, 0.0f)) * glm::mat4_cast(t->localRotation()) *
             glm::scale(glm::mat4(1.0f), t->localScale());
}

// Call it only on an object with a canvas, since RootSpace does not check.
void RectTransform::ComputeRoot(glm::vec4& rect, glm::mat4& matrix) const { RootSpace(this, rect, matrix); }

glm::vec3 RectTransform::position() const { return glm::vec3(localToScreenMatrix() * glm::vec4(0, 0, 0, 1)); }

void RectTransform::SetPosition(const glm::vec3& target) {
    const RectTransform* p = parentRect();
    // A root's place comes from the window or its transform, so the call does nothing there.
    if (!p || IsRoot(this)) return;
    // Both points are taken into the parent's space because the anchored position is measured
    // there. Under a parent matrix that scales by 0.5, a move of 50 pixels adds 100 units. Any z
    // difference is dropped.
    const glm::vec3 inParent = glm::vec3(glm::inverse(p->localToScreenMatrix()) * glm::vec4(target, 1.0f));
    const glm::vec3 now = glm::vec3(glm::inverse(p->localToScreenMatrix()) * glm::vec4(position(), 1.0f));
    _anchoredPosition += glm::vec2(inParent - now);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const glm::vec4 r = rect();
    const glm::mat4 m = localToScreenMatrix();
    out[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    out[1] = glm::vec3(m * glm::vec4(r.x, r.y + r.w, 0, 1));
    out[2] = glm::vec3(m * glm::vec4(r.x + r.z, r.y + r.w, 0, 1));
    out[3] = glm::vec3(m * glm::vec4(r.x + r.z, r.y, 0, 1));
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local, const Camera* camera) const {
    const Canvas* c = canvas();
    const glm::mat4 m = localToScreenMatrix();
    if (c && c->renderMode == RenderMode::WorldSpace) {
        // A camera passed in takes precedence over the canvas's own.
        const Camera* cam = camera ? camera : c->eventCamera();
        if (!cam) return false;
        const Ray ray = cam->ScreenPointToRay(screen);
        // The matrix columns give the plane: the pivot as its origin, and the x and y axes, whose
        // cross product is the normal.
        const glm::vec3 o = glm::vec3(m[3]);
        const glm::vec3 n = glm::normalize(glm::cross(glm::vec3(m[0]), glm::vec3(m[1])));
        const float denom = glm::dot(n, ray.direction);
        // The ray runs along the plane and never meets it at one point.
        if (std::abs(denom) < 1e-6f) return false;
        const float t = glm::dot(o - ray.origin, n) / denom;
        // The plane lies behind the start of the ray.
        if (t < 0) return false;
        const glm::vec4 l = glm::inverse(m) * glm::vec4(ray.GetPoint(t), 1.0f);
        local = {l.x, l.y};
        return true;
    }
    // A zero scale somewhere up the chain flattens the matrix, which then has no inverse. `local`
    // is left unset on failure.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    const glm::vec4 l = glm::inverse(m) * glm::vec4(screen, 0.0f, 1.0f);
    local = {l.x, l.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const {
    glm::vec2 l;
    if (!ScreenPointToLocal(screen, l, camera)) return false;
    const glm::vec4 r = rect();
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    return l.x >= r.x && l.x <= r.x + r.z && l.y >= r.y && l.y <= r.y + r.w;
}

}  // namespace engine
