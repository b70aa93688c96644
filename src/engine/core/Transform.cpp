/*
 * Keeps objects in a tree of local positions, rotations and scales and works out world values when
 * asked. Setters change the local fields and call MarkDirty, which flags the subtree;
 * localToWorldMatrix later rebuilds the cached matrix, parents first. World setters convert their
 * input into the parent's space and then use the local setters. The links between parent and child
 * are plain pointers, so the destructor and SetParent must keep both ends in step, while the scene
 * owns the objects themselves.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One counter serves all transforms, so two changes never share a version number.
std::uint64_t g_versionCounter = 0;
std::uint64_t NextVersion() { return ++g_versionCounter; }
}  // namespace

// Children are not destroyed with their parent but become roots. Both directions are unlinked, or
// a child or the parent would later follow a pointer to this freed transform.
Transform::~Transform() {
    for (Transform* child : _children) {
        child->_parent = nullptr;
        child->_gameObject->RefreshActiveInHierarchy();
    }
    DetachFromParent();
}

// Keeps the order of the remaining siblings. It does not mark anything dirty; SetParent does that
// once the new parent is in place.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

// Takes degrees. A positive pitch looks down: (90, 0, 0) turns forward (0, 0, 1) into (0, -1, 0).
glm::quat Transform::Euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Roll about Z first, then pitch about X, then yaw about Y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Uses the same Y, X, Z order as Euler, but the angles may differ from those put in while the
// rotation is the same: a pitch of 100 comes back as 80, with yaw and roll of 180.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0.0f) d[i] += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which this brings back to
        // 0.
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

void Transform::MarkDirty() {
    // Still dirty and unseen since it last moved (no matrix computed here or below, no version
    // read here or below): everything below is dirty and unseen as well, and nobody can tell a
    // second move from the first. A rig's bones, set parent first, each stop here at once.
    if (_dirty && !_seen) return;
    _dirty = true;
    _seen = false;
    _version = NextVersion();
    // A parent's move changes the world placement of everything below it, so each descendant gets
    // a new version too.
    for (Transform* child : _children) child->MarkDirty();
}

// The number stays the same when a transform that is still dirty and unseen moves again, because
// MarkDirty stops early.
std::uint64_t Transform::LatestVersion() { return g_versionCounter; }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // The matrix and the rotation products assume unit length, and repeated Rotate calls would
    // otherwise let rounding errors build up.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // The recursion cleans the ancestors first, so a clean transform never sits below a dirty
        // one; the early stop in MarkDirty depends on that. Scale applies first, then rotation,
        // then translation: at position 5 with scale 2, local x of 1 lands at 7.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

glm::vec3 Transform::position() const {
    if (!_dirty) return glm::vec3(_world[3]);
    // A transform that moved (a spinning coin, a walking character) is often only asked where it
    // is: the world matrix's last column alone, each number as localToWorldMatrix() would make it.
    // There the translation's column is the local position with a zero read as +0 (x + 0), and the
    // parent's matrix takes it in the same order of sums; the rotation and scale products drop out.
    const glm::vec3 local = _localPosition + 0.0f;
    if (!_parent) return local;
    // This brings the parent's matrix up to date but leaves this transform dirty. With the parent
    // at x 10 and scale 2, a local x of 1 gives 12.
    const glm::mat4& p = _parent->localToWorldMatrix();
    return glm::vec3(p[0] * local.x + p[1] * local.y + p[2] * local.z + p[3]);
}

glm::quat Transform::rotation() const {
    glm::quat q = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under a turned,
// unevenly scaled parent. Below a parent of scale (2, 1, 1), a child turned 90 degrees about Z
// still reports x as 2, though its x axis is not stretched.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    // Undoes the parent's matrix: under a parent at x 10 with scale 2, world x 12 is stored as
    // local 1. The inverse exists only while no ancestor has a zero scale.
    SetLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& dir) {
    // The limit is on the squared length, so directions shorter than about 1e-6 are ignored;
    // others need not be normalized.
    if (glm::dot(dir, dir) < 1e-12f) return;
    LookAt(position() + dir);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp makes the cross product vanish, so Z stands in to give a
    // usable right axis.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * Euler(eulerDegrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = _gameObject;
    const bool wasActive = go->activeInHierarchy();
    // World values and the active state must be read before relinking, as they depend on the old
    // parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    go->RefreshActiveInHierarchy();

    // The object and its descendants follow the parent into its scene.
    Scene* target = parent ? parent->gameObject()->scene() : go->scene();
    if (target && go->scene() != target) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* obj = t->gameObject();
            // Ownership passes straight from the old scene to the new one, so the object is never
            // without an owner.
            if (obj->scene() && obj->scene() != target) target->Adopt(obj->scene()->Release(obj));
            for (Transform* c : t->_children) stack.push_back(c);
        }
    }

    // Without keepWorld the local values stay and the object moves to wherever they put it under
    // the new parent.
    if (keepWorld) {
        _localPosition = parent ? glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(worldPos, 1.0f))
                                : worldPos;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * worldRot) : worldRot;
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 3 under a parent scale of 2 becomes 1.5; a zero parent scale gives 0
        // instead of a division by zero.
        _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    }
    MarkDirty();
    const bool nowActive = go->activeInHierarchy();
    // Sent last, when links, scene and placement are settled, and only on a real change.
    if (wasActive != nowActive && Engine::HasCurrent()) Engine::Current().world().OnHierarchyActiveChanged(go, nowActive);
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return child;
        // A failed search below one match goes on to the next sibling of that name, so "arm/hand"
        // finds the hand even if only the second "arm" has one.
        if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const Scene* scene = _gameObject->scene();
        if (!scene) return 0;
        // A root has no parent list, so its place among the scene's roots counts.
        const auto roots = scene->GetRootGameObjects();
        const auto it = std::find(roots.begin(), roots.end(), _gameObject);
        return static_cast<int>(it - roots.begin());
    }
    const auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions with this transform already taken out: in A, B, C, moving A to 1
    // gives B, A, C. Negative values mean first, too large ones last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    MarkDirty();  // drawing and hit order follow sibling order
}

void Transform::SetAsLastSibling() {
    // The count still includes this transform, so it is one too high and the clamp turns it into
    // the last place.
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

}  // namespace engine
