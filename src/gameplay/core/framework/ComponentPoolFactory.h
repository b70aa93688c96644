#pragma once
// A pool of short-lived visual objects (cages, sparks, footstep effects, coin labels): free
// instances wait in a first-in-first-out queue under the storage parent, instances in use sit
// under the content parent. The pool grows on demand and never shrinks by itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"

namespace Game::UI::Pool {

class IComponentPoolFactory {
public:
    virtual ~IComponentPoolFactory() = default;
    virtual void ReleaseAllInstances() = 0;
    virtual void PutInstancesToPool() = 0;
    virtual void HideUnusedInstances() = 0;
    virtual void Dispose() = 0;
};

class ComponentPoolFactory : public engine::Component, public IComponentPoolFactory {
public:
    // Set by the scene.
    engine::Prefab _prefab;
    int _count = 0;
    engine::Transform* _content = nullptr;
    engine::Transform* _poolStorage = nullptr;

    // Prepares `_count` parked instances, unless instances are already in use.
    void Start() override;

    engine::Transform* Content() const { return _content; }
    int CountInstances() const { return static_cast<int>(_instances.size()); }
    int CountFree() const { return static_cast<int>(_pool.size()); }
    // This pool's instances in use, oldest first; pools may share a content parent, so its
    // children can be other pools' objects. An entry may be empty once its object is gone.
    const std::vector<engine::Ref<engine::GameObject>>& Instances() const { return _instances; }

    template <class T>
    T* Get() {
        return Get<T>(CountInstances());
    }
    // A free instance's component T (a new instance when none is free), active, under the
    // content parent at the given sibling index; nullptr when the template cannot be made or
    // lacks T.
    template <class T>
    T* Get(int sublingIndex) {
        engine::GameObject* go =
            TakeFree(sublingIndex, [](engine::GameObject* g) { return g->GetComponent<T>() != nullptr; });
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Returns the component's object to the pool if it is in use; otherwise nothing happens.
    template <class T>
    void Release(T* component) {
        if (component) ReleaseObject(component->gameObject());
    }
    void ReleaseObject(engine::GameObject* go);

    void ReleaseAllInstances() override;
    void PutInstancesToPool() override;
    void HideUnusedInstances() override;
    void Dispose() override;

private:
    template <class Pred>
    engine::GameObject* TakeFree(int sublingIndex, Pred hasComponent) {
        bool isNew = false;
        Prune();
        if (_pool.empty()) {
            if (!_prefab) return nullptr;
            engine::GameObject* created =
                engine::Prefabs::Instantiate(_prefab, _poolStorage ? _poolStorage : _content);
            if (!created) return nullptr;
            _pool.emplace_back(created);
            isNew = true;
        }
        engine::GameObject* go = _pool.front().get();
        _pool.erase(_pool.begin());
        if (!hasComponent(go)) return nullptr;
        if (isNew || (_poolStorage && _poolStorage != _content)) go->transform()->SetParent(_content, false);
        _instances.emplace_back(go);
        if (!go->activeSelf()) go->SetActive(true);
        if (go->transform()->GetSiblingIndex() != sublingIndex)
            go->transform()->SetSiblingIndex(sublingIndex);
        return go;
    }
    void Park(engine::GameObject* go);
    bool InUse(const engine::GameObject* go) const;
    void Prune();

    std::vector<engine::Ref<engine::GameObject>> _instances;
    // First in, first out. A vector rather than a deque: a deque cycling through its elements
    // allocates and frees a block every few dozen takes, a vector keeps its storage.
    std::vector<engine::Ref<engine::GameObject>> _pool;
};

}  // namespace Game::UI::Pool
