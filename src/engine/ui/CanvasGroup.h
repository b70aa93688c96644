#pragma once
// Alpha and interactivity for a whole subtree: fades panels, locks buttons while hidden.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

private:
    float _alpha = 1.0f;
};

// Clips descendants to this rectangle (axis-aligned on screen): page strips, scroll areas.
class RectMask : public Component {
public:
    glm::vec4 padding{0, 0, 0, 0};  // left, bottom, right, top in canvas units, shrinks the clip
};

}  // namespace engine
