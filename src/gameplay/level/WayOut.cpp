#include "gameplay/level/WayOut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "gameplay/core/Ground.h"

namespace Game {

namespace {

constexpr float kFarEnough = 12.0f;   // farther from the seeker counts no more
constexpr float kInSightCost = 6.0f;  // a spot the seeker sees
constexpr float kWalkCost = 0.3f;     // per unit of the way
constexpr float kPassBy = 2.5f;       // a way nearer the seeker than this...
constexpr float kPassByCost = 4.0f;   // ...costs this per unit nearer
constexpr float kEyeHeight = 1.0f;
constexpr float kFirstStep = 0.6f;    // a corner nearer than this is where the hider stands
constexpr std::size_t kPlanned = 6;   // best spots by the straight line whose ways are planned

}  // namespace

void WayOut::Load() {
    _spots.clear();
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec3 c{0.0f};
        for (std::size_t k = 0; k < 3; ++k) c += mesh.vertices.at(static_cast<std::size_t>(mesh.indices[i + k]));
        _spots.push_back(c / 3.0f);
    }
}

glm::vec3 WayOut::Direction(const glm::vec3& hider, const glm::vec3& seeker) {
    const int walls = engine::LayerMask::GetMask({"Default"});
    const glm::vec3 eye{0.0f, kEyeHeight, 0.0f};
    // A first score by the straight line, for every spot.
    std::vector<std::pair<float, std::size_t>> ranked;
    ranked.reserve(_spots.size());
    for (std::size_t i = 0; i < _spots.size(); ++i) {
        const glm::vec3& s = _spots[i];
        float score = std::min(Ground::Distance(s, seeker), kFarEnough) - kWalkCost * Ground::Distance(hider, s);
        if (!engine::Physics::Linecast(glm::vec3(seeker.x, s.y, seeker.z) + eye, s + eye, walls)) score -= kInSightCost;
        ranked.emplace_back(-score, i);
    }
    const std::size_t planned = std::min(kPlanned, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(planned), ranked.end());
    // The few best, again with the way there as planned on the mesh.
    float best = -std::numeric_limits<float>::max();
    glm::vec3 direction{0.0f};
    for (std::size_t k = 0; k < planned; ++k) {
        const glm::vec3& s = _spots[ranked[k].second];
        if (!engine::NavMesh::CalculatePath(hider, s, _path) || _path.corners.size() < 2) continue;
        const auto& corners = _path.corners;
        float length = 0.0f, passes = std::numeric_limits<float>::max();
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += Ground::Distance(corners[i - 1], corners[i]);
            passes = std::min(passes, Ground::DistanceToSegment(seeker, corners[i - 1], corners[i]));
        }
        float score = -ranked[k].first + kWalkCost * Ground::Distance(hider, s) - kWalkCost * length;
        if (passes < kPassBy) score -= kPassByCost * (kPassBy - passes);
        if (score <= best) continue;
        // The first corner a step away gives the direction.
        for (std::size_t i = 1; i < corners.size(); ++i) {
            if (Ground::Distance(hider, corners[i]) < kFirstStep && i + 1 < corners.size()) continue;
            const glm::vec3 d{corners[i].x - hider.x, 0.0f, corners[i].z - hider.z};
            if (glm::length(d) > 1e-4f) {
                best = score;
                direction = glm::normalize(d);
            }
            break;
        }
    }
    return direction;
}

}  // namespace Game
