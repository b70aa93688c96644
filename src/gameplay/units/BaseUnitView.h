#pragma once
// A character on the ground plane: its position as (world x, world z) and its heading.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Game {

class BaseUnitView : public engine::Component {
public:
    // Read as (world x, world z); written as the world position (x, 0, y).
    glm::vec2 Position() const;
    void SetPosition(const glm::vec2& position);
    // Degrees about the vertical axis (local rotation).
    float Rotation() const;
    void SetRotation(float degrees);
};

}  // namespace Game
