#pragma once
// Static face of the physics world for game code: line casts and overlaps against layer
// masks. Triggers are left out unless a query asks for them. Overlap results are in
// collider creation order; the forms taking a vector reuse its storage.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"

    static bool Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Lines from `start` to each of `ends`, answered one by one as Linecast answers them, into
    // `hits` (one per end; no collider where a line hits nothing). A fan of rays from one point
    // costs one broadphase search. Returns how many lines hit.
    static int LinecastFan(const glm::vec3& start, std::span<const glm::vec3> ends, std::span<RaycastHit> hits,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Only the colliders `only` accepts; the others cost no shape test.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             ColliderFilter only, int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                          std::vector<Collider*>& results, int layerMask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // As CheckSphere and CheckBox, leaving out the colliders that contain `lineStart` (line casts
    // from there never hit them): whether a line from that point inside the volume could hit.
    static bool CheckSphereFrom(const glm::vec3& lineStart, const glm::vec3& center, float radius,
                                int layerMask = DefaultRaycastLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckBoxFrom(const glm::vec3& lineStart, const glm::vec3& center, const glm::vec3& halfExtents,
                             const glm::quat& orientation, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Whether a collider of `shape` on `layerMask` may touch the line start-end. False is
    // certain: a line cast there then finds no collider of that shape (a cheap test first).
    static bool MayTouchLine(const glm::vec3& start, const glm::vec3& end, ColliderShape shape,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same for the ball of `radius` around `center`: false is certain, an overlap there
    // then finds no collider of that shape.
    static bool MayTouchSphere(const glm::vec3& center, float radius, ColliderShape shape,
                               int layerMask = AllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Moves colliders to their objects' transforms now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
