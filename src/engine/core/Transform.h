#pragma once
// Position, rotation and scale of a GameObject in its parent's space, with a cached world
// matrix. World axes: y up, forward = +Z, right = +X. Euler angles are in degrees, applied
// Z, then X, then Y (roll, pitch, yaw).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject* gameObject() const { return _gameObject; }

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so that forward points along `dir` (up stays world up).
    void SetForward(const glm::vec3& dir);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void Rotate(const glm::vec3& eulerDegrees);  // in local space

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    Transform* parent() const { return _parent; }
    Transform* root();
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    // The object moves into the parent's scene; nullptr makes it a root of its scene.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return _children; }
    std::size_t childCount() const { return _children.size(); }
    Transform* GetChild(std::size_t i) const { return _children.at(i); }
    Transform* Find(const std::string& childName) const;  // direct children, "a/b" paths too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    // Bumped whenever this transform or an ancestor moves; lets caches (colliders, renderers)
    // tell whether they must refresh.
    std::uint64_t version() const {
        // Seen here means seen by every ancestor too: a walk stops at the first that already was.
        for (const Transform* t = this; t && !t->_seen; t = t->_parent) t->_seen = true;
        return _version;
    }
    // The newest version handed out to any transform: unchanged means nothing moved anywhere.
    static std::uint64_t LatestVersion();

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    void MarkDirty();
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _dirty = true;
    // Whether this version, or one below it, was read since the last move; with _dirty it
    // lets a move of a transform nobody has looked at since its last one stop short.
    mutable bool _seen = true;
    std::uint64_t _version = 0;
};

}  // namespace engine
