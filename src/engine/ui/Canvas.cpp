/*
 * Works out how a canvas maps to the window, which camera it uses and whether its anchor is in
 * view. A canvas is registered for its whole lifetime, enabled or not.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas::Canvas() { Registry<Canvas>::Add(this, _registrySlot); }
Canvas::~Canvas() { Registry<Canvas>::Remove(this, _registrySlot); }

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale;
    const float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly. A 2160 x 1920 window with the
    // default reference gives lw = 1 and lh = 0, so a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

float Canvas::rasterScale() const { return renderMode == RenderMode::WorldSpace ? 1.0f : scaleFactor(); }

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    // The walk starts at the parent, so this canvas never counts as its own ancestor.
    for (; p; p = p->parent())
        if (auto* rt = p->gameObject()->GetComponent<RectTransform>(); rt && rt->ownCanvas()) return false;
    return true;
}

Camera* Canvas::eventCamera() const { return worldCamera ? worldCamera : Camera::main(); }

bool Canvas::anchorInView() const {
    if (renderMode != RenderMode::WorldSpace || !keepOnScreen || !faceCamera) return true;
    const Camera* cam = eventCamera();
    if (!cam) return true;
    const Transform* over = transform()->parent() ? transform()->parent() : transform();
    const glm::vec3 s = cam->WorldToScreenPoint(over->position());
    // The depth test comes first because a point behind the camera can still project inside the
    // pixel bounds.
    return s.z > cam->nearClipPlane && s.x >= 0.0f && s.y >= 0.0f && s.x <= static_cast<float>(cam->pixelWidth()) &&
           s.y <= static_cast<float>(cam->pixelHeight());
}

}  // namespace engine
