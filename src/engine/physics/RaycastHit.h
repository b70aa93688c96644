#pragma once
// What a line cast reports about the first collider it meets.

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   // world point where the line enters the collider
    glm::vec3 normal{0.0f};  // surface normal there
    float distance = 0.0f;   // from the start of the line to `point`
};

}  // namespace engine
