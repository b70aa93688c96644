#pragma once
// A scene object: a name, tag, layer and active flag, a Transform, and its components.
// Scenes own their objects; Destroy() frees an object and its children at the end of the frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an object in the scene being built, else in the active scene; under `parent`
    // (and in its scene) when given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object of that name in any loaded scene, or nullptr.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    // This object and all its ancestors active; cached, kept current by SetActive and SetParent.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = comp.get();
        Attach(std::move(comp));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Depth first over this object and its descendants; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    explicit GameObject(std::string name);  // use Create()

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> comp);
    // Recomputes the cached activeInHierarchy of this object and, where it changed, below it.
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (Transform* child : _transform.children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
