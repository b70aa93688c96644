/*
 * Creates scene objects, finds them by name and keeps their cached active state right down the
 * hierarchy. Scenes own the objects and objects own their components; the World is told when a
 * component is added or an object's effective state changes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), _transform(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::Instance().targetScene();
    // The scene takes ownership before parenting; raw stays valid because only the unique_ptr
    // moves.
    scene->Adopt(std::move(obj));
    if (parent) raw->_transform.SetParent(parent, false);
    return raw;
}

GameObject* GameObject::Find(const std::string& name) {
    auto search = [&name](Scene* scene) -> GameObject* {
        if (!scene) return nullptr;
        for (const auto& obj : scene->_objects)
            if (obj->name() == name && !obj->IsDestroying() && obj->activeInHierarchy()) return obj.get();
        return nullptr;
    };
    // Loaded scenes are searched in order, the persistent scene last.
    auto& sm = SceneManager::Instance();
    for (const auto& scene : sm.loaded)
        if (auto* found = search(scene.get())) return found;
    return search(sm.persistentScene());
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.parent();
    const bool now = _activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;  // then nothing below changes either
    _activeInHierarchy = now;
    for (Transform* child : _transform.children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = activeInHierarchy();
    _activeSelf = active;
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Reported only when the effective state changed: toggling a child under an inactive parent
    // alters its own flag and nothing else.
    if (was != now) Engine::Current().world().OnHierarchyActiveChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> comp) {
    Component* raw = comp.get();
    // The owner is set before the World hears of the component, so its callbacks can already use
    // it.
    raw->_gameObject = this;
    if (raw->name().empty()) raw->SetName(name());
    _components.push_back(std::move(comp));
    Engine::Current().world().OnComponentAdded(raw);
}

}  // namespace engine
