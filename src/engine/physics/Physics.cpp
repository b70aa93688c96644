/*
 * Gives game code static calls that are answered by the one process-wide PhysicsWorld. Most
 * functions only forward their arguments, turning an optional output or start point into the
 * pointer the world expects. Raycast differs: it first converts a direction and a distance into
 * the segment that a line cast needs. No state is kept here, so results depend on the colliders in
 * that world at the time of the call.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Passes no hit record, so the world skips working out point, normal and distance and only answers
// yes or no.
bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().Linecast(start, end, nullptr, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().Linecast(start, end, &hit, layerMask, triggers);
}

// Only as many lines are cast as the shorter of `ends` and `hits` has entries.
int Physics::LinecastFan(const glm::vec3& start, std::span<const glm::vec3> ends, std::span<RaycastHit> hits,
                         int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().LinecastFan(start, ends, hits, layerMask, triggers);
}

// The direction may have any length above zero, because it is normalised before `maxDistance`
// scales it.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    // A zero direction cannot be normalised, and a zero or negative distance leaves no line to
    // cast, so both count as a miss.
    if (len <= 0.0f || maxDistance <= 0.0f) {
        // Clears what an earlier cast may have left in `hit`, as a miss in the world's Linecast
        // also does.
        hit = {};
        return false;
    }
    // From the origin with direction (0, 0, 2) and distance 5, the length is 2 and the segment
    // ends at (0, 0, 5).
    return PhysicsWorld::Default().Linecast(origin, origin + direction / len * maxDistance, &hit, layerMask,
                                            triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // The returned count is dropped because it equals the size of `out`.
    PhysicsWorld::Default().OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().OverlapSphere(center, radius, results, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                           ColliderFilter only, int layerMask, QueryTriggerInteraction triggers) {
    // The filter goes last here, after the trigger setting, unlike in this function's own
    // parameter order.
    return PhysicsWorld::Default().OverlapSphere(center, radius, results, layerMask, triggers, only);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Default().OverlapBox(center, halfExtents, orientation, out, layerMask, triggers);
    return out;
}

int Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                        std::vector<Collider*>& results, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().OverlapBox(center, halfExtents, orientation, results, layerMask, triggers);
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().CheckSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().CheckBox(center, halfExtents, orientation, layerMask, triggers);
}

bool Physics::CheckSphereFrom(const glm::vec3& lineStart, const glm::vec3& center, float radius, int layerMask,
                              QueryTriggerInteraction triggers) {
    // The world takes the start as an optional pointer; null, as CheckSphere leaves it, means that
    // no collider is left out for containing it.
    return PhysicsWorld::Default().CheckSphere(center, radius, layerMask, triggers, &lineStart);
}

bool Physics::CheckBoxFrom(const glm::vec3& lineStart, const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& orientation, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().CheckBox(center, halfExtents, orientation, layerMask, triggers, &lineStart);
}

bool Physics::MayTouchLine(const glm::vec3& start, const glm::vec3& end, ColliderShape shape, int layerMask,
                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().MayTouchLine(start, end, shape, layerMask, triggers);
}

bool Physics::MayTouchSphere(const glm::vec3& center, float radius, ColliderShape shape, int layerMask,
                             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Default().MayTouchSphere(center, radius, shape, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Default().SyncTransforms(); }

}  // namespace engine
