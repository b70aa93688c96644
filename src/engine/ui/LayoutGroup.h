#pragma once
// Arranges the active children of its rectangle; the UI system applies it before layout.

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    virtual void ApplyLayout(RectTransform& self) = 0;
};

}  // namespace engine
