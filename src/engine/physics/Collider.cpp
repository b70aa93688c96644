/*
 * Keeps a collider's membership of the default physics world in step with its component state:
 * enabling adds it, disabling or destroying removes it. A non-null _body marks membership, so
 * setters on a collider outside the world just store their value, while inside it shape changes
 * are only flagged and picked up at the next sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> gNextColliderId{1};
}

Collider::Collider() : _id(gNextColliderId.fetch_add(1)) {}

Collider::~Collider() {
    // A collider freed without OnDisable (teardown paths) must not stay in the world.
    if (_body) PhysicsWorld::Default().Remove(this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    if (_body) {
        // Contacts of the old kind end; the collider rejoins as the new kind.
        PhysicsWorld::Default().Remove(this);
        _isTrigger = trigger;
        PhysicsWorld::Default().Add(this);
    } else {
        _isTrigger = trigger;
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

glm::vec3 Collider::worldCenter() const { return transform()->TransformPoint(_center); }

void Collider::OnEnable() { PhysicsWorld::Default().Add(this); }

void Collider::OnDisable() { PhysicsWorld::Default().Remove(this); }

void Collider::ShapeChanged() {
    if (_body) PhysicsWorld::Default().MarkShapeDirty(this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = glm::max(size, glm::vec3(0.0f));
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // The stored height may be less than twice the radius; the physics world raises it when
    // building the shape, so SetRadius and SetHeight can be called in either order.
    _height = std::max(height, 0.0f);
    ShapeChanged();
}

}  // namespace engine
