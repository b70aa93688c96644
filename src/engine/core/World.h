#pragma once
// Life cycle of scene objects: the creation-order list of components, Awake/OnEnable/Start/
// OnDisable/OnDestroy bookkeeping, activation, deferred destruction. Each update phase walks its
// own creation-order list, which drops a component the first time it turns out to have no body
// for that phase (the default callback ran), so the frame only visits components with work.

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
    explicit World(RoutineScheduler& routines) : _routines(routines) {
        _components.reserve(1024);
        for (auto& list : _phaseLists) list.reserve(1024);
    }

    enum Phase : int { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kPhaseCount = 3 };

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
    template <class F>
    void RunPhase(Phase phase, std::string_view what, F&& call);
    void CompactPhaseLists();

    RoutineScheduler& _routines;
    std::vector<Component*> _components;  // creation order; nullptr holes until compaction
    std::size_t _holes = 0;
    std::vector<Component*> _phaseLists[kPhaseCount];  // creation order; nullptr holes
    std::size_t _phaseHoles[kPhaseCount] = {0, 0, 0};
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
};

}  // namespace engine
