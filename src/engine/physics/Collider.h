#pragma once
// Base of the collision shapes a GameObject can carry. A collider follows its object's
// transform (moved by code, never by forces), belongs to the physics world while it is active
// and enabled, and is either solid or a trigger. Its layer and tag are its object's.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

struct PhysicsBody;
class Collider;

// A test a query applies to each collider it would otherwise compare shapes with.
using ColliderFilter = bool (*)(const Collider&);

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // A trigger that only queries look for (QueryTriggerInteraction::Collide): it raises no
    // enter / stay / exit on either side, so the physics step spends no contact test on it.
    bool queryOnly() const { return _queryOnly; }
    void SetQueryOnly(bool queryOnly) { _queryOnly = queryOnly; }
    // Offset of the shape's centre in the object's local space.
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The shape's centre in world space.
    glm::vec3 worldCenter() const;
    // Creation order; queries that find several colliders list them in this order.
    std::uint64_t id() const { return _id; }
    // True while the collider takes part in queries and trigger contacts.
    bool inWorld() const { return _body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape parameters changed: the physics world rebuilds the shape at its next sync.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsBody* _body = nullptr;
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    bool _queryOnly = false;
    std::uint64_t _id;
};

}  // namespace engine
