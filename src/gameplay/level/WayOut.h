#pragma once
// Where a hider should run at the start of a hunt: a walkable way away from the seeker. The
// candidates are the centres of the navigation mesh's triangles; the best one lies far from the
// seeker and out of its sight, is not far to walk, and its way does not pass the seeker. The
// answer is the ground direction of the first step of that way. Read-only: it casts lines and
// plans paths, and moves nothing.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshData.h"

namespace Game {

class WayOut {
public:
    // Reads the candidates from the navigation mesh now in use.
    void Load();
    bool empty() const { return _spots.empty(); }

    // The unit ground direction (y = 0) from `hider` along a way out, away from `seeker`, or
    // zero when there is none (no mesh, no path).
    glm::vec3 Direction(const glm::vec3& hider, const glm::vec3& seeker);

private:
    std::vector<glm::vec3> _spots;
    engine::NavMeshPath _path;
};

}  // namespace Game
