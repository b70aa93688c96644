#pragma once
// Life cycle of scene objects: the creation-order list of components the frame walks,
// Awake/OnEnable/Start/OnDisable/OnDestroy bookkeeping, activation, deferred destruction.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class RoutineScheduler;

class World {
public:
    explicit World(RoutineScheduler& routines) : _routines(routines) { _components.reserve(1024); }

    void OnComponentAdded(Component* c);
    void OnEnabledChanged(Component* c);
    void OnHierarchyActiveChanged(GameObject* go, bool nowActive);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);

    // Frame phases.
    void RunStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void FlushDestroys();
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Immediate teardown (scene unload, shutdown): callbacks, then the objects are freed by
    // their scene.
    void TearDown(GameObject* go, std::vector<GameObject*>& freed);

    std::size_t componentCount() const { return _components.size() - _holes; }

    // Calls f, logging (not propagating) what it throws, naming the object and callback.
    template <class F>
    static void Guard(const Object* obj, std::string_view what, F&& f) {
        try {
            f();
        } catch (...) {
            LogCallbackFailure(obj, what);
        }
    }

private:
    static void LogCallbackFailure(const Object* obj, std::string_view what);
    void Awake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void TearDownComponent(Component* c);
    template <class F>
    void ForEachLive(F&& f);

    RoutineScheduler& _routines;
    std::vector<Component*> _components;  // creation order; nullptr holes until compaction
    std::size_t _holes = 0;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
};

}  // namespace engine
