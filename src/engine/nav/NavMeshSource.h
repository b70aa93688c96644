#pragma once
// Input geometry of a navigation-mesh build: a triangle soup in world space in which each
// triangle is walkable or not. Boxes are added closed; a solid box's top is marked not
// walkable, so furniture and wall tops never grow islands of mesh.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

struct NavMeshSource {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;              // three per triangle
    std::vector<std::uint8_t> walkable;    // one per triangle: 1 may carry mesh, 0 never

    // A horizontal walkable rectangle centred at `center` (the floor).
    void AddFloor(const glm::vec3& center, float sizeX, float sizeZ);
    // A solid box (walls, furniture): obstacles the mesh goes around.
    void AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isWalkable);

    std::size_t triangleCount() const { return walkable.size(); }
};

}  // namespace engine
