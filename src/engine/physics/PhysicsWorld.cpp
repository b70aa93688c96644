/*
 * Mirrors the scene's colliders in a Bullet collision world and uses it for line, overlap and
 * trigger tests; no forces are simulated. Add gives a collider a PhysicsBody, Remove takes it
 * back, and Sync carries transform and size changes over in between. Queries call SyncAll first,
 * then filter candidates by layer, trigger flag and sometimes start point. Step, hooked into the
 * engine's fixed step, compares trigger contacts with those of the step before and delivers enter,
 * stay and exit events. Queries and Step share buffers in Impl, so they must run one at a time.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// One collider's Bullet object, with the world-space shape it was last synced to.
struct PhysicsBody {
    // Null while the record waits in Impl::spare.
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, looked up once
    btCollisionObject object;
    // Owned here, while `object` holds only a raw pointer to it, so the two must be changed
    // together.
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dims{0.0f};  // box: half extents; sphere: (r); capsule: (r, half height of the axis)
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform version last copied; the all-ones start value marks a body that has not been
    // synced yet.
    std::uint64_t version = ~0ull;
    std::size_t index = 0;  // in Impl::bodies
    bool shapeDirty = true;
};

namespace {

// Contact distances at or below this count as touching (Bullet reports small gaps as contacts).
constexpr float kTouch = 1e-4f;
// A line starting this close to (or inside) a collider does not hit it, as in common engines.
constexpr float kStartInside = 1e-3f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes w last, whereas glm's quaternion constructor takes it first.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Works because Add stores the record as the object's user pointer; the query object has none, so
// it gives null.
PhysicsBody* BodyOf(const btCollisionObject* obj) { return static_cast<PhysicsBody*>(obj->getUserPointer()); }

// The common filter of line casts, overlaps and the cheap tests: a live collider, a permitted
// trigger state and a layer bit present in the mask.
bool Passes(const PhysicsBody* b, int layerMask, QueryTriggerInteraction triggers) {
    if (!b || !b->collider) return false;
    if (b->collider->isTrigger() && triggers == QueryTriggerInteraction::Ignore) return false;
    return LayerMask::Contains(layerMask, b->collider->gameObject()->layer());
}

// Brings the point into the body's local frame, where the shape is centred and aligned with its
// axes, then compares it with the synced dimensions grown by `tol`.
bool ContainsPoint(const PhysicsBody& b, const glm::vec3& world, float tol) {
    const glm::vec3 p = glm::inverse(b.rotation) * (world - b.position);
    switch (b.kind) {
        case ColliderShape::Box:
            return std::abs(p.x) <= b.dims.x + tol && std::abs(p.y) <= b.dims.y + tol &&
                   std::abs(p.z) <= b.dims.z + tol;
        case ColliderShape::Sphere: return glm::length(p) <= b.dims.x + tol;
        case ColliderShape::Capsule: {
            // The nearest point on the capsule's inner axis. With dims (0.5, 0.5), a point at
            // local height 0.9 clamps to 0.5, is 0.4 away and so lies inside.
            const glm::vec3 axis{0.0f, std::clamp(p.y, -b.dims.y, b.dims.y), 0.0f};
            return glm::length(p - axis) <= b.dims.x + tol;
        }
    }
    return false;
}

// Keeps the nearest hit of one line. `from`, `mask` and `triggers` must be set before the cast,
// since needsCollision reads them.
struct ClosestLine : btCollisionWorld::RayResultCallback {
    glm::vec3 from;
    int mask = 0;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    PhysicsBody* best = nullptr;
    float bestFraction = 1.0f;
    btVector3 bestNormal{0, 0, 0};

    // A line that starts inside a collider never hits it; telling so here, before the narrow
    // phase, spares the costly cast against the caster's own capsule on every ray it sends.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Passes must come first: it rejects a null body before ContainsPoint dereferences it.
        return Passes(b, mask, triggers) && !ContainsPoint(*b, from, kStartInside);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        PhysicsBody* b = BodyOf(r.m_collisionObject);
        const float f = r.m_hitFraction;
        // Equal fractions (shared faces) resolve to the older collider so results never
        // depend on the broadphase's visiting order.
        if (!best || f < bestFraction - 1e-6f ||
            (f <= bestFraction + 1e-6f && b->collider->id() < best->collider->id())) {
            best = b;
            bestFraction = f;
            // Bullet may report the normal in the object's local space; it is then rotated into
            // world space.
            bestNormal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_collisionObject = r.m_collisionObject;
        }
        // Kept slightly above the best fraction so that Bullet still reports an equally near hit.
        // After a hit at 0.5 the limit is 0.500001, so an older collider at 0.5 can still win the
        // tie.
        m_closestHitFraction = std::min(1.0f, bestFraction + 1e-6f);
        return m_closestHitFraction;
    }
    // The best hit of the line from-to.
    void Report(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit) const {
        // Callers must check that `best` is set before calling Report. On a line of length 10, a
        // fraction of 0.25 gives a distance of 2.5.
        hit.collider = best->collider;
        hit.point = from + (to - from) * bestFraction;
        hit.distance = glm::length(to - from) * bestFraction;
        const glm::vec3 n = ToGlm(bestNormal);
        // A zero normal stays zero, as normalising it would divide by zero.
        hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f);
    }
};

// The broadphase leaves whose boxes meet a query box, in the order the broadphase's own ray
// walk would reach them.
struct LeafCollect : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*>* found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        // The callback hands out const proxies, but needsCollision and the later casts take
        // mutable ones.
        found->push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
};

// Gathers the bodies touching one query object. With a list it records a body per contact point,
// so duplicates are normal and the caller removes them; without one it only sets `any`.
struct OverlapCollect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    int mask = 0;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    std::vector<PhysicsBody*>* found = nullptr;  // null: stop at the first
    bool any = false;
    const PhysicsBody* skip = nullptr;
    ColliderFilter only = nullptr;
    const glm::vec3* lineStart = nullptr;  // colliders containing it are left out

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // For a yes or no question one contact is enough, so the remaining objects are refused
        // before their narrow phase.
        if (any && !found) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // In Step the query is a trigger that is itself in the world, and it must not meet itself.
        if (obj == query) return false;
        PhysicsBody* b = BodyOf(obj);
        // Cheap tests run first, and Passes guards the dereferences after it: the caller's filter
        // and the containment test see only live colliders that suit the mask.
        return b != skip && Passes(b, mask, triggers) && (!only || only(*b->collider)) &&
               !(lineStart && ContainsPoint(*b, *lineStart, kStartInside));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouch) return 0;
        // Bullet may present the pair in either order, so the other object is whichever side is
        // not the query.
        const btCollisionObject* other =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        any = true;
        if (found) found->push_back(BodyOf(other));
        return 0;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // Uses the dispatcher, broadphase and configuration declared above it, so it must stay below
    // them to be built after them and destroyed before them.
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // Held by pointer so that a record's address survives growth and reordering; colliders,
    // Bullet's user pointers and `byShape` refer to it directly.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    // The enum value is the index, so the array needs one slot for each ColliderShape.
    std::array<std::vector<PhysicsBody*>, 3> byShape;  // the bodies again, by ColliderShape
    std::uint64_t syncedAt = 0;   // Transform::LatestVersion() at the last full sync
    // Starts true so that the first SyncAll makes a full pass whatever the version counter says.
    bool shapesChanged = true;    // a shape was marked dirty since then
    std::vector<std::unique_ptr<PhysicsBody>> spare;  // recycled records, no allocation on re-enable

    // Query objects, reshaped per query.
    btSphereShape querySphere{1.0f};
    // Has half extents of 1, so a local scaling of (2, 1, 3) makes it a box with exactly those
    // half extents.
    btBoxShape queryBox{btVector3(1, 1, 1)};
    btCollisionObject queryObject;
    // Bodies found by the current overlap or trigger test; users clear it before collecting.
    std::vector<PhysicsBody*> scratch;
    std::vector<btBroadphaseProxy*> fanLeaves;
    std::vector<std::pair<btScalar, btBroadphaseProxy*>> fanOrder;

    // One trigger contact. Only the ids take part in ordering and equality; the pointers stay
    // usable because Remove erases the pairs of a collider that leaves.
    struct Pair {
        std::uint64_t triggerId, otherId;
        Collider* trigger;
        Collider* other;
        // Orders by trigger first and by the other collider second, so (3, 9) comes before (5, 1).
        // Step's merge walk relies on this order.
        bool operator<(const Pair& o) const {
            return triggerId != o.triggerId ? triggerId < o.triggerId : otherId < o.otherId;
        }
        bool operator==(const Pair& o) const { return triggerId == o.triggerId && otherId == o.otherId; }
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        // Handles rather than raw pointers, since a callback for an earlier event may destroy a
        // collider named in a later one.
        Ref<Collider> trigger, other;
    };
    std::vector<Pair> current, next;
    std::vector<Event> events;
    // True while Deliver runs, so that a nested call leaves its events to the outer loop.
    bool delivering = false;

    // Expired while no engine holds the Step hook, which tells EnsureHooked to add it.
    std::weak_ptr<int> hookToken;

    // Colliders added since the broadphase tree was last rebuilt.
    std::size_t addedSinceRebuild = 0;

    Impl() {
        world.setForceUpdateAllAabbs(false);
        // Only queries read the broadphase: no overlapping-pair bookkeeping while objects move.
        broadphase.m_deferedcollide = true;
        // With no margin, scaling the unit box yields exactly the requested half extents.
        queryBox.setMargin(0.0f);
        bodies.reserve(256);
        scratch.reserve(64);
        fanLeaves.reserve(64);
        fanOrder.reserve(64);
        current.reserve(64);
        next.reserve(64);
        events.reserve(64);
    }

    // Derives world-space dimensions from the collider and its scale, and replaces the Bullet
    // shape only if they differ from the stored ones. A plain move therefore allocates nothing.
    void BuildShape(PhysicsBody& b) {
        Collider* c = b.collider;
        // Mirrored objects have negative scale, which must not produce negative dimensions.
        const glm::vec3 s = glm::abs(c->transform()->lossyScale());
        b.kind = c->shape();
        switch (b.kind) {
            case ColliderShape::Box: {
                // `size` is a full edge length, hence the half: size (2, 1, 4) at scale 1 gives
                // (1, 0.5, 2). The lower limit keeps a flat box from having zero thickness.
                const glm::vec3 half = glm::max(static_cast<BoxCollider*>(c)->size() * s * 0.5f, glm::vec3(1e-4f));
                if (b.shape && b.dims == half) return;
                b.dims = half;
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // The margin must stay smaller than the thinnest half extent. A half thickness of
                // 0.02 gets a margin of 0.01, while thick boxes get 0.04.
                box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
                b.shape = std::move(box);
                break;
            }
            case ColliderShape::Sphere: {
                // A sphere cannot be stretched, so the largest scale axis decides: radius 0.5 at
                // scale (1, 2, 1) becomes 1.
                const float r = std::max(static_cast<SphereCollider*>(c)->radius() * std::max({s.x, s.y, s.z}), 1e-4f);
                if (b.shape && b.dims.x == r) return;
                b.dims = {r, 0.0f, 0.0f};
                b.shape = std::make_unique<btSphereShape>(r);
                break;
            }
            case ColliderShape::Capsule: {
                auto* cap = static_cast<CapsuleCollider*>(c);
                const float r = std::max(cap->radius() * std::max(s.x, s.z), 1e-4f);
                // Never less than both caps together, so the straight part computed below cannot
                // be negative.
                const float h = std::max(cap->height() * s.y, 2.0f * r);
                const glm::vec3 dims{r, 0.5f * h - r, 0.0f};
                if (b.shape && b.dims == dims) return;
                b.dims = dims;
                // Bullet's capsule height excludes the caps. Radius 0.5 and full height 2 give a
                // Bullet height of 1 and a stored half axis of 0.5.
                b.shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
                break;
            }
        }
        // Replacing `b.shape` has freed the old shape, so the object must be pointed at the new
        // one before Bullet uses it again.
        b.object.setCollisionShape(b.shape.get());
    }

    // Brings one body up to date with its collider. An unchanged transform version and a clean
    // shape mean there is nothing to do.
    void Sync(PhysicsBody& b) {
        Transform* t = b.transform;
        const std::uint64_t v = t->version();
        if (v == b.version && !b.shapeDirty) return;
        // A new version may mean a new scale, so the dimensions are compared again even if no
        // shape setter was called.
        if (b.shapeDirty || v != b.version) BuildShape(b);
        b.version = v;
        b.shapeDirty = false;
        // The centre offset is in local space, so the object's scale and rotation apply to it too.
        b.position = t->TransformPoint(b.collider->center());
        b.rotation = t->rotation();
        btTransform xf;
        xf.setOrigin(ToBt(b.position));
        xf.setRotation(ToBt(b.rotation));
        b.object.setWorldTransform(xf);
        // During Add the object is not in the broadphase yet and has no handle; its box is then
        // computed when it is added.
        if (b.object.getBroadphaseHandle()) world.updateSingleAabb(&b.object);
    }

    // Queries come in bursts (a seeker's twenty rays): when no transform anywhere has moved
    // and no shape changed since the last pass, every body is already where it should be.
    void SyncAll() {
        // Read before the pass, so a version raised while bodies are syncing still causes another
        // pass on the next call.
        const std::uint64_t latest = Transform::LatestVersion();
        if (latest == syncedAt && !shapesChanged) return;
        for (auto& b : bodies) Sync(*b);
        syncedAt = latest;
        shapesChanged = false;
    }

    // Runs one overlap with a shared query shape, using an object that is never added to the
    // world. A null `found` asks only whether anything touches; otherwise the caller must have
    // cleared the list.
    void Collect(btCollisionShape* shape, const glm::vec3& center, const glm::quat& rotation, int mask,
                 QueryTriggerInteraction triggers, std::vector<PhysicsBody*>* found, bool& any,
                 const PhysicsBody* skip = nullptr, ColliderFilter only = nullptr,
                 const glm::vec3* lineStart = nullptr) {
        queryObject.setCollisionShape(shape);
        btTransform xf;
        xf.setOrigin(ToBt(center));
        xf.setRotation(ToBt(rotation));
        queryObject.setWorldTransform(xf);
        OverlapCollect cb;
        cb.query = &queryObject;
        cb.mask = mask;
        cb.triggers = triggers;
        cb.found = found;
        cb.skip = skip;
        cb.only = only;
        cb.lineStart = lineStart;
        world.contactTest(&queryObject, cb);
        any = cb.any;
    }

    // Turns the raw bodies in `scratch` into the ordered result: ids 7, 3, 7 become 3, 7 and the
    // return value is 2.
    int Finish(std::vector<Collider*>& out) {
        std::sort(scratch.begin(), scratch.end(),
                  [](const PhysicsBody* a, const PhysicsBody* b) { return a->collider->id() < b->collider->id(); });
        // Removes only neighbours that are equal, so it depends on the sort before it.
        scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
        out.clear();
        for (PhysicsBody* b : scratch) out.push_back(b->collider);
        return static_cast<int>(out.size());
    }

    // Sends queued events to both objects. A callback may disable colliders and so queue more
    // exits; the loop reads the size afresh each time and reaches those as well.
    void Deliver() {
        if (delivering) return;
        delivering = true;
        for (std::size_t i = 0; i < events.size(); ++i) {
            // A copy, because a callback can append to `events` and move its storage.
            const Event e = events[i];
            Collider* trig = e.trigger.get();
            Collider* other = e.other.get();
            if (!trig || !other) continue;
            // Stay and enter only while both are still in the world; exits always arrive.
            if (e.kind != Kind::Exit && (!trig->inWorld() || !other->inWorld())) continue;
            Notify(trig->gameObject(), e.kind, *other);
            // Both handles are read again, since the first object's callback may have destroyed
            // either collider.
            if ((other = e.other.get()) && (trig = e.trigger.get())) Notify(other->gameObject(), e.kind, *trig);
        }
        events.clear();
        delivering = false;
    }

    // Calls the matching trigger callback on the object's components that are active, enabled and
    // not being destroyed.
    static void Notify(GameObject* go, Kind kind, Collider& with) {
        if (!go) return;
        // Index walk: a callback may add components to the object.
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if (!comp || comp->IsDestroying() || !comp->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter: World::Guard(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(with); }); break;
                case Kind::Stay: World::Guard(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(with); }); break;
                case Kind::Exit: World::Guard(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(with); }); break;
            }
        }
    }
};

PhysicsWorld& PhysicsWorld::Default() {
    static PhysicsWorld* world = new PhysicsWorld();  // lives to process exit, after every scene
    return *world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects must leave the Bullet world here: `bodies` is declared after `world` in Impl and is
    // therefore destroyed first. Clearing `_body` makes surviving colliders report that they are
    // out of the world.
    for (auto& b : _impl->bodies) {
        _impl->world.removeCollisionObject(&b->object);
        b->collider->_body = nullptr;
    }
}

// Registers Step with the current engine at most once. Without an engine nothing is hooked, and
// the next Add tries again.
void PhysicsWorld::EnsureHooked() {
    if (!_impl->hookToken.expired() || !Engine::HasCurrent()) return;
    // The token dies with the engine's hook list, so a later engine gets the hook again.
    auto token = std::make_shared<int>(0);
    // Only a weak reference is kept here; the hook's lambda owns the token, so its lifetime shows
    // whether the hook still exists.
    _impl->hookToken = token;
    Engine::Current().AddHook(Engine::Phase::FixedStep, Engine::HookSlot::Physics, [token, this] { Step(); });
}

// Puts a collider into the world; one already there is left alone. The record must be filled and
// synced before Bullet receives it, because adding computes its box from shape and transform.
void PhysicsWorld::Add(Collider* c) {
    if (c->_body) return;
    EnsureHooked();
    std::unique_ptr<PhysicsBody> b;
    if (!_impl->spare.empty()) {
        b = std::move(_impl->spare.back());
        _impl->spare.pop_back();
    } else {
        b = std::make_unique<PhysicsBody>();
    }
    b->collider = c;
    b->transform = c->transform();
    b->shape.reset();
    // No real dimension is negative, so these cannot match and a recycled record gets a fresh
    // shape.
    b->dims = glm::vec3(-1.0f);
    b->version = ~0ull;
    b->shapeDirty = true;
    b->object.setUserPointer(b.get());
    b->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c->_body = b.get();
    // Also sets `kind`, which selects the `byShape` list below.
    _impl->Sync(*b);
    // A zero mask keeps the broadphase from pairing objects; queries filter on their own.
    _impl->world.addCollisionObject(&b->object, btBroadphaseProxy::DefaultFilter, 0);
    ++_impl->addedSinceRebuild;
    // Must be taken before the push, while the size still equals the slot the body will get.
    b->index = _impl->bodies.size();
    _impl->byShape[static_cast<std::size_t>(b->kind)].push_back(b.get());
    _impl->bodies.push_back(std::move(b));
}

// Takes a collider out of the world and ends its contacts. With `notify` false the contacts vanish
// without exit callbacks.
void PhysicsWorld::Remove(Collider* c, bool notify) {
    PhysicsBody* body = c->_body;
    if (!body) return;
    Impl& im = *_impl;
    im.world.removeCollisionObject(&body->object);
    // Cleared before events go out, so pending enter and stay events that involve this collider
    // are dropped while exits still arrive.
    c->_body = nullptr;
    auto& same = im.byShape[static_cast<std::size_t>(body->kind)];
    if (auto it = std::find(same.begin(), same.end(), body); it != same.end()) same.erase(it);
    const std::size_t i = body->index;
    // The gap is filled with the last body to avoid shifting the rest: removing A from [A, B, C]
    // gives [C, B], and C's index becomes 0.
    std::unique_ptr<PhysicsBody> owned = std::move(im.bodies[i]);
    if (i + 1 != im.bodies.size()) {
        im.bodies[i] = std::move(im.bodies.back());
        im.bodies[i]->index = i;
    }
    im.bodies.pop_back();
    owned->collider = nullptr;
    owned->transform = nullptr;
    // Detached before the shape is freed, so the recycled object never points at a dead shape.
    owned->object.setCollisionShape(nullptr);
    owned->shape.reset();
    im.spare.push_back(std::move(owned));

    // Contacts this collider had end now, with exit callbacks on both sides.
    bool any = false;
    for (std::size_t k = 0; k < im.current.size();) {
        const Impl::Pair& p = im.current[k];
        if (p.trigger == c || p.other == c) {
            // Queued before the erase, because `p` refers to the slot that the erase overwrites.
            if (notify) im.events.push_back({Impl::Kind::Exit, p.trigger, p.other});
            im.current.erase(im.current.begin() + static_cast<std::ptrdiff_t>(k));
            any = true;
        } else {
            // Advances only when nothing was erased; otherwise the next pair has already moved
            // into slot `k`.
            ++k;
        }
    }
    // Inside a trigger callback this returns at once, and the Deliver already running sends the
    // exits.
    if (any) im.Deliver();
}

// Both flags are needed: `shapesChanged` makes SyncAll run although no transform moved, and
// `shapeDirty` makes Sync rebuild this body. Outside the world nothing is marked, since Add builds
// the shape from current values.
void PhysicsWorld::MarkShapeDirty(Collider* c) {
    if (!c->_body) return;
    c->_body->shapeDirty = true;
    _impl->shapesChanged = true;
}

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(); }

void PhysicsWorld::Step() {
    Impl& im = *_impl;
    im.SyncAll();
    // Moving objects unbalance the tree (deep query stacks spill to the heap): rebuild it
    // after a level's objects arrive, then keep it in shape a little every step.
    if (im.addedSinceRebuild > 32) {
        // Reached once 33 or more colliders have arrived since the last rebuild; smaller numbers
        // get only the incremental upkeep.
        im.broadphase.optimize();
        im.addedSinceRebuild = 0;
    } else {
        im.broadphase.m_sets[0].optimizeIncremental(2);
    }
    im.next.clear();
    for (std::size_t i = 0; i < im.bodies.size(); ++i) {
        PhysicsBody& trig = *im.bodies[i];
        if (!trig.collider->isTrigger() || trig.collider->queryOnly()) continue;
        im.scratch.clear();
        bool any = false;
        // A trigger's contacts are found with the trigger's own shape as the query.
        OverlapCollect cb;
        cb.query = &trig.object;
        cb.mask = -1;
        // Triggers meet only solid colliders, never each other, on whatever layer those are.
        cb.triggers = QueryTriggerInteraction::Ignore;
        cb.found = &im.scratch;
        im.world.contactTest(&trig.object, cb);
        any = cb.any;
        if (!any) continue;
        for (PhysicsBody* other : im.scratch) {
            // An object's own solid colliders do not set off its own trigger.
            if (other->collider->gameObject() == trig.collider->gameObject()) continue;
            im.next.push_back({trig.collider->id(), other->collider->id(), trig.collider, other->collider});
        }
    }
    // Sorting serves both the removal of duplicates from multiple contact points and the merge
    // walk.
    std::sort(im.next.begin(), im.next.end());
    im.next.erase(std::unique(im.next.begin(), im.next.end()), im.next.end());

    // Merge walk of the sorted old and new contact lists.
    std::size_t a = 0, b = 0;
    // Old pairs (1,2), (1,3) and new pairs (1,3), (4,2) give an exit for (1,2), a stay for (1,3)
    // and an enter for (4,2).
    while (a < im.current.size() || b < im.next.size()) {
        if (b == im.next.size() || (a < im.current.size() && im.current[a] < im.next[b])) {
            im.events.push_back({Impl::Kind::Exit, im.current[a].trigger, im.current[a].other});
            ++a;
        } else if (a == im.current.size() || im.next[b] < im.current[a]) {
            im.events.push_back({Impl::Kind::Enter, im.next[b].trigger, im.next[b].other});
            ++b;
        } else {
            im.events.push_back({Impl::Kind::Stay, im.next[b].trigger, im.next[b].other});
            ++a;
            ++b;
        }
    }
    // Must precede Deliver: a callback that removes a collider edits `current`, which has to be
    // the new list by then.
    std::swap(im.current, im.next);
    im.Deliver();
}

bool PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit* hit, int layerMask,
                            QueryTriggerInteraction triggers) {
    Impl& im = *_impl;
    im.SyncAll();
    // Reset before the early return, so a miss always leaves an empty record.
    if (hit) *hit = {};
    // A line this short has no usable direction and counts as a miss.
    if (glm::length(to - from) < 1e-6f) return false;
    ClosestLine cb;
    cb.from = from;
    cb.mask = layerMask;
    cb.triggers = triggers;
    im.world.rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.best) return false;
    if (hit) cb.Report(from, to, *hit);
    return true;
}

int PhysicsWorld::LinecastFan(const glm::vec3& from, std::span<const glm::vec3> ends, std::span<RaycastHit> hits,
                              int layerMask, QueryTriggerInteraction triggers) {
    Impl& im = *_impl;
    im.SyncAll();
    // With five ends and three hit slots only three lines are cast; surplus slots are left
    // untouched.
    const std::size_t n = std::min(ends.size(), hits.size());
    if (n == 0) return 0;
    // Every leaf one of the lines could reach lies in the fan's bounds; the start decides which
    // colliders a line leaves out, so that is settled once for all of them.
    glm::vec3 lo = from, hi = from;
    for (std::size_t i = 0; i < n; ++i) {
        lo = glm::min(lo, ends[i]);
        hi = glm::max(hi, ends[i]);
    }
    // A little room for rounding, and some thickness for a fan that lies flat along an axis.
    const glm::vec3 pad(1e-3f);
    im.fanLeaves.clear();
    LeafCollect collect;
    collect.found = &im.fanLeaves;
    im.broadphase.aabbTest(ToBt(lo - pad), ToBt(hi + pad), collect);
    // Never receives hits; it only lends its needsCollision test to the leaves.
    ClosestLine filter;
    filter.from = from;
    filter.mask = layerMask;
    filter.triggers = triggers;
    std::size_t kept = 0;
    for (btBroadphaseProxy* proxy : im.fanLeaves)
        if (filter.needsCollision(proxy)) im.fanLeaves[kept++] = proxy;
    im.fanLeaves.resize(kept);

    // Each line meets the leaves its ray enters (the broadphase's own box test) and gives each
    // Bullet's own single-object cast, nearest box first. Bullet reports a hit only at a point
    // inside the collider's box, and the result keeps a later hit only when it is nearer (or as
    // near and of an older collider), so once a box starts beyond the best hit so far neither it
    // nor any further one can change the answer.
    const btVector3 rayFrom = ToBt(from);
    btTransform fromXf;
    fromXf.setIdentity();
    fromXf.setOrigin(rayFrom);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        RaycastHit& hit = hits[i];
        hit = {};
        const glm::vec3& to = ends[i];
        // Skipped lines keep the empty record set above and are not counted.
        if (glm::length(to - from) < 1e-6f) continue;
        const btVector3 rayTo = ToBt(to);
        btTransform toXf;
        toXf.setIdentity();
        toXf.setOrigin(rayTo);
        btVector3 dir = rayTo - rayFrom;
        dir.normalize();
        btVector3 inverse;
        // An axis the line does not move along would divide by zero, so it gets a huge value
        // instead.
        for (int k = 0; k < 3; ++k) inverse[k] = dir[k] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[k];
        unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
        // The line's length, because `dir` has unit length. Box entry distances are therefore in
        // world units, while hit fractions run from 0 to 1.
        const btScalar lambdaMax = dir.dot(rayTo - rayFrom);
        ClosestLine cb;
        cb.from = from;
        cb.mask = layerMask;
        cb.triggers = triggers;
        im.fanOrder.clear();
        for (btBroadphaseProxy* proxy : im.fanLeaves) {
            const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
            const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
            btScalar tmin = 1.f;
            if (!btRayAabb2(rayFrom, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
            im.fanOrder.push_back({tmin, proxy});
        }
        // The strict comparison leaves boxes with equal entry distances in the broadphase's order.
        for (std::size_t a = 1; a < im.fanOrder.size(); ++a)  // a handful: insertion sort, no buffer
            for (std::size_t b = a; b > 0 && im.fanOrder[b].first < im.fanOrder[b - 1].first; --b)
                std::swap(im.fanOrder[b], im.fanOrder[b - 1]);
        for (const auto& [tmin, proxy] : im.fanOrder) {
            if (cb.m_closestHitFraction == btScalar(0.f)) break;
            // On a line of length 10 with a closest fraction of 0.3 the limit is 3.0001; a box
            // entered at 4 ends the loop, as later ones start no nearer.
            if (tmin > cb.m_closestHitFraction * lambdaMax + 1e-4f) break;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            btCollisionWorld::rayTestSingle(fromXf, toXf, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb);
        }
        if (!cb.best) continue;
        ++count;
        cb.Report(from, to, hit);
    }
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                QueryTriggerInteraction triggers, ColliderFilter only) {
    Impl& im = *_impl;
    im.SyncAll();
    im.scratch.clear();
    // Zero and negative radii become a tiny ball, which still tests the centre point.
    im.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    bool any = false;
    im.Collect(&im.querySphere, center, glm::quat(1, 0, 0, 0), layerMask, triggers, &im.scratch, any, nullptr, only);
    return im.Finish(out);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::vector<Collider*>& out, int layerMask, QueryTriggerInteraction triggers) {
    Impl& im = *_impl;
    im.SyncAll();
    im.scratch.clear();
    // Signs are ignored and flat sides get a minimum: (-2, 0, 1) becomes (2, 0.0001, 1).
    im.queryBox.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    bool any = false;
    im.Collect(&im.queryBox, center, rotation, layerMask, triggers, &im.scratch, any);
    return im.Finish(out);
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, int layerMask,
                               QueryTriggerInteraction triggers, const glm::vec3* lineStart) {
    Impl& im = *_impl;
    im.SyncAll();
    im.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    bool any = false;
    // The null list makes the collector stop at the first touching collider, so no sorting is
    // needed.
    im.Collect(&im.querySphere, center, glm::quat(1, 0, 0, 0), layerMask, triggers, nullptr, any, nullptr, nullptr,
               lineStart);
    return any;
}

bool PhysicsWorld::CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                            int layerMask, QueryTriggerInteraction triggers, const glm::vec3* lineStart) {
    Impl& im = *_impl;
    im.SyncAll();
    im.queryBox.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
    bool any = false;
    im.Collect(&im.queryBox, center, rotation, layerMask, triggers, nullptr, any, nullptr, nullptr, lineStart);
    return any;
}

bool PhysicsWorld::MayTouchLine(const glm::vec3& from, const glm::vec3& to, ColliderShape shape, int layerMask,
                                QueryTriggerInteraction triggers) {
    return MayTouchNear(from, to, 0.0f, shape, layerMask, triggers);
}

bool PhysicsWorld::MayTouchSphere(const glm::vec3& center, float radius, ColliderShape shape, int layerMask,
                                  QueryTriggerInteraction triggers) {
    // A ball is treated as a line of zero length with a radius, using the same minimum radius as
    // OverlapSphere so that both judge the same ball.
    return MayTouchNear(center, center, std::max(radius, 1e-4f), shape, layerMask, triggers);
}

// Compares the line, thickened by `radius`, with a bounding sphere around each body of the wanted
// shape. This may say yes to a near miss, but a no holds because the sphere encloses the shape.
bool PhysicsWorld::MayTouchNear(const glm::vec3& from, const glm::vec3& to, float radius, ColliderShape shape,
                                int layerMask, QueryTriggerInteraction triggers) {
    Impl& im = *_impl;
    im.SyncAll();
    const glm::vec3 along = to - from;
    const float length2 = glm::dot(along, along);
    for (const PhysicsBody* body : im.byShape[static_cast<std::size_t>(shape)]) {
        const PhysicsBody& b = *body;
        if (!Passes(&b, layerMask, triggers)) continue;
        float reach = radius;
        switch (b.kind) {
            // The distance from centre to corner: half extents (1, 2, 2) reach 3.
            case ColliderShape::Box: reach += glm::length(b.dims); break;
            case ColliderShape::Sphere: reach += b.dims.x; break;
            // Half the capsule's full height, the farthest its surface gets from the centre.
            case ColliderShape::Capsule: reach += b.dims.x + b.dims.y; break;
        }
        // A little slack over the bounding sphere for Bullet's margins and rounding.
        reach += 0.05f;
        // Position of the point on the line nearest the body, clamped to the ends. For a line from
        // the origin to (10, 0, 0) and a body at (4, 3, 0) it is 0.4; a zero-length line uses its
        // start.
        const float t = length2 > 0.0f ? std::clamp(glm::dot(b.position - from, along) / length2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 gap = b.position - (from + along * t);
        // Squares are compared to avoid a root. In that example the gap is 3, so a reach of 3.05
        // gives 9 against 9.3025 and the answer is yes.
        if (glm::dot(gap, gap) <= reach * reach) return true;
    }
    return false;
}

std::size_t PhysicsWorld::colliderCount() const { return _impl->bodies.size(); }

// Counts trigger pairs from the latest Step, less those that Remove has ended since.
std::size_t PhysicsWorld::contactCount() const { return _impl->current.size(); }

}  // namespace engine
