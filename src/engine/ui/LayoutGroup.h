#pragma once
// Arranges the active children of its rectangle; the UI system applies it before layout.
// While any layout group is enabled on an active object the UI lays out every frame.

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    virtual void ApplyLayout(RectTransform& self) = 0;

    void OnEnable() final { ++s_enabled; }
    void OnDisable() final { --s_enabled; }
    // Layout groups enabled on active objects, in any scene.
    static int enabledCount() { return s_enabled; }

private:
    static inline int s_enabled = 0;
};

}  // namespace engine
