#pragma once
// The collision world every collider of the running game lives in (Bullet's collision world,
// no dynamics). It answers line casts and overlap queries filtered by layer masks and, once
// per fixed step, raises trigger enter / stay / exit for pairs of a trigger and a solid.
// Colliders join and leave it by themselves; the fixed-step hook is installed on the running
// engine the first time a collider joins.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld {
public:
    static PhysicsWorld& Default();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider* collider);
    // Leaves the world; the contacts it had with triggers end with exit callbacks (unless
    // the collider is being freed, when nobody may look at it any more).
    void Remove(Collider* collider, bool notify = true);
    void MarkShapeDirty(Collider* collider);

    // Moves every collider to its object's current transform.
    void SyncTransforms();
    // The physics step: sync, then trigger enter / stay / exit.
    void Step();

    bool Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit* hit, int layerMask,
                  QueryTriggerInteraction triggers);
    // Lines from one start to each of `ends` (a fan of rays), each answered exactly as Linecast
    // answers it, into `hits` (as many as `ends`; no collider where a line hits nothing).
    // The broadphase is searched once for the whole fan. Returns how many lines hit.
    int LinecastFan(const glm::vec3& from, std::span<const glm::vec3> ends, std::span<RaycastHit> hits, int layerMask,
                    QueryTriggerInteraction triggers);
    // Fill `out` (cleared first, its storage reused) and return the count. With `only`, colliders
    // it turns down are left out before their shapes are even compared (the costly part).
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                      QueryTriggerInteraction triggers, ColliderFilter only = nullptr);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   std::vector<Collider*>& out, int layerMask, QueryTriggerInteraction triggers);
    // With `lineStart`, the colliders containing that point are left out, as a line cast from
    // there leaves them out: whether lines from it inside the volume could hit anything.
    bool CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                     const glm::vec3* lineStart = nullptr);
    bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int layerMask,
                  QueryTriggerInteraction triggers, const glm::vec3* lineStart = nullptr);
    // Whether a collider of `shape` on `layerMask` may touch the segment from-to: its bounding
    // sphere reaches the segment. False means a line cast along it cannot hit such a collider.
    bool MayTouchLine(const glm::vec3& from, const glm::vec3& to, ColliderShape shape, int layerMask,
                      QueryTriggerInteraction triggers);
    // The same for the ball of `radius` around `center`: false means an overlap there finds no
    // collider of that shape.
    bool MayTouchSphere(const glm::vec3& center, float radius, ColliderShape shape, int layerMask,
                        QueryTriggerInteraction triggers);

    std::size_t colliderCount() const;
    // Trigger pairs in contact after the last step.
    std::size_t contactCount() const;

    // Installs the step as a fixed-step hook of the running engine, once per engine.
    void EnsureHooked();

private:
    // Whether a collider of `shape` may come within `radius` of the segment from-to.
    bool MayTouchNear(const glm::vec3& from, const glm::vec3& to, float radius, ColliderShape shape, int layerMask,
                      QueryTriggerInteraction triggers);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
