#pragma once
// The sizes of a seeker's two vision areas. The defaults are the game's own; they are content
// that a level may set per seeker, so every builder of a unit takes them per unit.

#include <glm/vec2.hpp>

namespace Game {

struct VisionSizes {
    glm::vec2 cone{2.5f, 4.5f};  // half width of the far edge and depth, units
    float circleRadius = 1.8f;   // units
    int circleSegments = 12;     // rays of the circle, 3 or more
    // Rays are cast at shin height (units above the feet): low enough that furniture blocks
    // the view, high enough to meet a character's capsule at its full width.
    float castHeight = 0.35f;
};

}  // namespace Game
