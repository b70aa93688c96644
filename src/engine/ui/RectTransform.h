#pragma once
// Rectangle layout of a UI object inside its parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of itself), anchored position (pivot offset from the anchor point,
// canvas units) and size delta. Rotation about z and scale come from the object's Transform.
// Canvas units are those of the 1080 x 1920 reference; "screen" points are window pixels with
// the origin at the bottom left.

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class CanvasGroup;
class RectMask;
class LayoutGroup;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return _anchorMin; }
    glm::vec2 anchorMax() const { return _anchorMax; }
    glm::vec2 pivot() const { return _pivot; }
    glm::vec2 anchoredPosition() const { return _anchoredPosition; }
    glm::vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { _anchorMin = min, _anchorMax = max; }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }

    // Anchors, pivot and position in one go; anchor = pivot = `at` (e.g. {0.5, 1} top centre).
    void Place(glm::vec2 at, glm::vec2 position, glm::vec2 size);
    // Stretches over the parent with insets (left, bottom, right, top) in canvas units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Sets the size whatever the anchors (size delta accounts for the anchored span).
    void SetSize(glm::vec2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Local rectangle relative to the pivot: x, y (bottom left), width, height.
    glm::vec4 rect() const;
    float width() const { return rect().z; }
    float height() const { return rect().w; }

    RectTransform* parentRect() const;
    // The root canvas this rectangle belongs to, or nullptr.
    Canvas* canvas() const;
    // Local units to screen pixels (screen canvases) or to world units (world canvases).
    glm::mat4 localToScreenMatrix() const;

    // The pivot in screen pixels (screen canvases) or world units; setting moves the
    // anchored position so the pivot lands there.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    // Corners bottom left, top left, top right, bottom right (screen pixels or world units).
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Screen point (pixels) in local units; false when the rectangle is degenerate or (world
    // canvases) the ray misses its plane.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera = nullptr) const;

    // This rectangle and its matrix from its parent's (one step of a top-down layout walk).
    void ComputeInParent(const glm::vec4& parentRect, const glm::mat4& parentMatrix, glm::vec4& rect, glm::mat4& matrix) const;
    // Root canvases: their rectangle and matrix.
    void ComputeRoot(glm::vec4& rect, glm::mat4& matrix) const;

    // Cached sibling components, refreshed when the object's component list changes.
    Graphic* graphic() const;
    CanvasGroup* canvasGroup() const;
    Canvas* ownCanvas() const;
    RectMask* mask() const;
    LayoutGroup* layoutGroup() const;

private:
    void Refresh() const;
    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f, 0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    mutable std::size_t _cachedComponents = static_cast<std::size_t>(-1);
    mutable Graphic* _graphic = nullptr;
    mutable CanvasGroup* _group = nullptr;
    mutable Canvas* _canvas = nullptr;
    mutable RectMask* _mask = nullptr;
    mutable LayoutGroup* _layout = nullptr;
};

// A UI object: a GameObject with a RectTransform under `parent` (a canvas or another UI object).
RectTransform* CreateUIObject(const char* name, RectTransform* parent);

}  // namespace engine
