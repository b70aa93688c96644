#include "engine/nav/NavMeshSource.h"

namespace engine {

void NavMeshSource::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool isWalkable) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
    walkable.push_back(isWalkable ? 1 : 0);
}

void NavMeshSource::AddFloor(const glm::vec3& center, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    const glm::vec3 a = center + glm::vec3(-hx, 0, -hz), b = center + glm::vec3(hx, 0, -hz);
    const glm::vec3 c = center + glm::vec3(hx, 0, hz), d = center + glm::vec3(-hx, 0, hz);
    // Counter-clockwise seen from above in a y-up, right-handed frame: normals point up.
    AddTriangle(a, d, c, true);
    AddTriangle(a, c, b, true);
}

void NavMeshSource::AddObstacleBox(const glm::vec3& center, const glm::vec3& h, const glm::quat& rotation) {
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        p[i] = center + rotation * local;
    }
    // Faces as quads of corner indexes, wound outward; the top (y+) face is not walkable.
    static const int faces[6][4] = {
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : faces) {
        AddTriangle(p[f[0]], p[f[1]], p[f[2]], false);
        AddTriangle(p[f[0]], p[f[2]], p[f[3]], false);
    }
}

}  // namespace engine
