/*
 * Carries components through their life cycle callbacks and takes them apart again when they or
 * their objects are destroyed. A new component goes into the registry and the phase lists, is
 * awoken and enabled if its object is active, and gets its Start from a queue; the phase walks
 * then visit it only while it is started, enabled and active. Destruction is queued and carried
 * out in FlushDestroys. Teardown writes null into a component's slots instead of erasing them, so
 * stored indices and running walks stay valid until the flush compacts the lists and renumbers
 * what is left.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Must run inside a catch handler, as Guard does, because std::current_exception is empty anywhere
// else. A null obj is logged as "?", for example "?.Update".
void World::LogCallbackFailure(const Object* obj, std::string_view what) {
    std::string context = obj ? obj->name() : std::string("?");
    context.append(".").append(what);
    Log::Exception(std::current_exception(), context);
}

// The component stores its slot in every list, which lets TearDownComponent clear the slots
// without a search. On an inactive object nothing is called yet; OnHierarchyActiveChanged catches
// up on Awake and OnEnable later.
void World::OnComponentAdded(Component* c) {
    c->_registryIndex = _components.size();
    _components.push_back(c);
    for (int p = 0; p < kPhaseCount; ++p) {
        c->_phaseIndex[p] = static_cast<std::uint32_t>(_phaseLists[p].size());
        _phaseLists[p].push_back(c);
    }
    if (c->_gameObject->activeInHierarchy()) {
        Awake(c);
        // The flags are read after Awake because that callback may have disabled or destroyed the
        // component.
        if (c->_enabled && !c->_destroying) Enable(c);
    }
}

void World::Awake(Component* c) {
    if (c->_awoken) return;
    // Set before the call, so an Awake that toggles its own enabled state cannot come back in here
    // and run twice. An Awake that throws still counts as done.
    c->_awoken = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void World::Enable(Component* c) {
    if (c->_onEnableCalled) return;
    c->_onEnableCalled = true;
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    // _startQueued keeps one queue entry for a component that is switched off and on several times
    // before its Start.
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _pendingStart.emplace_back(c);
    }
}

void World::Disable(Component* c) {
    // Makes OnDisable the partner of an earlier OnEnable: a component that was never enabled, or
    // is already disabled, hears nothing.
    if (!c->_onEnableCalled) return;
    c->_onEnableCalled = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::OnEnabledChanged(Component* c) {
    // On an inactive object the changed flag has no effect yet; OnHierarchyActiveChanged reads it
    // when the object becomes active.
    if (!c->_gameObject->activeInHierarchy()) return;
    if (c->_enabled) {
        Awake(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

void World::OnHierarchyActiveChanged(GameObject* go, bool nowActive) {
    // Index walks: a callback may add components or children.
    for (std::size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        // A component about to be destroyed is not woken any more, but it still gets its OnDisable
        // when the object goes inactive.
        if (c->_destroying && nowActive) continue;
        if (nowActive) {
            Awake(c);
            // Activity is asked again because Awake may have switched the object off.
            if (c->_enabled && go->activeInHierarchy()) Enable(c);
        } else {
            Disable(c);
            // Deactivating the object ends the component's routines; merely disabling the
            // component, in OnEnabledChanged, leaves them running.
            _routines.StopAll(c);
        }
    }
    const auto& children = go->_transform.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i]->gameObject();
        // A child that is itself switched off was inactive before and stays so, and its whole
        // branch with it.
        if (child->_activeSelf) OnHierarchyActiveChanged(child, nowActive);
    }
}

void World::RunStarts() {
    // The size is read anew on each pass, so a component enabled by another's Start is started in
    // this same call.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].get();
        if (!c) continue;
        // Cleared before the skip below, so that a component passed over while disabled can be
        // queued again by its next Enable.
        c->_startQueued = false;
        if (c->_started || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
    _pendingStart.clear();
}

template <class F>
void World::ForEachLive(F&& f) {
    // Components added during the walk wait for the next frame (they have not started).
    const std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_started && c->_enabled && c->_gameObject->activeInHierarchy()) f(c);
    }
}

template <class F>
void World::RunPhase(Phase phase, std::string_view what, F&& call) {
    // Index walk: a callback may add components (they wait for the next frame, not having
    // started) and so grow the list; a component torn down meanwhile leaves a hole.
    auto& list = _phaseLists[phase];
    // One bit per phase: kLateUpdate is 2, so its mask is 1 << 2 = 4.
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->_started || !c->_enabled || !c->_gameObject->activeInHierarchy()) continue;
        Guard(c, what, [&] { call(c); });
        // The slot is compared first because the callback may have torn c down. In that case the
        // slot is already null and counted, and c must not be touched.
        if (list[i] == c && (c->_lacksPhase & bit)) {
            list[i] = nullptr;
            ++_phaseHoles[phase];
        }
    }
}

void World::FixedUpdate() {
    RunPhase(kFixedUpdate, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}
void World::Update() {
    RunPhase(kUpdate, "Update", [](Component* c) { c->Update(); });
}
void World::LateUpdate() {
    RunPhase(kLateUpdate, "LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void World::BroadcastFocus(bool focused) {
    ForEachLive([focused](Component* c) { Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}
void World::BroadcastPause(bool paused) {
    ForEachLive([paused](Component* c) { Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}
void World::BroadcastQuit() {
    const std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        // Asks for _awoken, not _started, so a component still waiting for its Start hears of the
        // quit too.
        if (c && c->_awoken && c->isActiveAndEnabled()) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void World::QueueDestroy(GameObject* go) { _destroyObjects.emplace_back(go); }
void World::QueueDestroy(Component* c) { _destroyComponents.emplace_back(c); }

// Callbacks run while the component is still registered: OnDisable if it was enabled, then
// OnDestroy if it was ever awoken. Only then are its slots emptied. Each index is checked against
// the slot's content before the slot is cleared and counted as a hole.
void World::TearDownComponent(Component* c) {
    Disable(c);
    _routines.StopAll(c);
    if (c->_awoken) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (c->_registryIndex < _components.size() && _components[c->_registryIndex] == c) {
        _components[c->_registryIndex] = nullptr;
        ++_holes;
    }
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = _phaseLists[p];
        const std::size_t at = c->_phaseIndex[p];
        if (at < list.size() && list[at] == c) {
            list[at] = nullptr;
            ++_phaseHoles[p];
        }
    }
    ObjectLife::End(c);
}

// Runs the callbacks but frees nothing; the caller must free what is appended to `freed`, in that
// order. The list grows while it is walked: A with children B and C, and D under B, gives A, B, C,
// D, and `freed` receives D, C, B, A.
void World::TearDown(GameObject* go, std::vector<GameObject*>& freed) {
    // Pre-order: the object, then its descendants; freed from the back (children first).
    std::vector<GameObject*> subtree{go};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->_transform.children()) subtree.push_back(child->gameObject());
    for (GameObject* obj : subtree) {
        obj->_destroying = true;
        for (std::size_t i = 0; i < obj->_components.size(); ++i) TearDownComponent(obj->_components[i].get());
        ObjectLife::End(obj);
    }
    freed.insert(freed.end(), subtree.rbegin(), subtree.rend());
}

void World::FlushDestroys() {
    std::vector<GameObject*> freed;
    // A callback of a destroyed object may destroy more; keep going until nothing is queued.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        // The queue is moved out first, so callbacks that destroy more fill the member and not the
        // vector being walked. The outer loop picks those up.
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            TearDownComponent(c);
            auto& list = c->_gameObject->_components;
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
        auto objs = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objs) {
            GameObject* go = ref.get();
            if (!go) continue;
            freed.clear();
            TearDown(go, freed);
            for (GameObject* obj : freed) {
                Scene* scene = obj->_scene;
                // The scene gives up ownership here and the reset frees the object, one at a time,
                // descendants before their parents.
                auto owned = scene ? scene->Release(obj) : nullptr;
                owned.reset();
            }
        }
    }
    // Compacts above 64 holes or when more than a quarter of the slots are holes: 10 holes in 30
    // slots qualify (40 > 30), 10 in 100 wait. Survivors keep their order but move, so their
    // indices must be rewritten or TearDownComponent would miss their slots.
    if (_holes > 64 || (_holes > 0 && _holes * 4 > _components.size())) {
        std::erase(_components, nullptr);
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_registryIndex = i;
        _holes = 0;
    }
    CompactPhaseLists();
}

// Applies the registry's thresholds to each phase list by itself, since a list also gets holes
// from RunPhase dropping components without a body.
void World::CompactPhaseLists() {
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = _phaseLists[p];
        std::size_t& holes = _phaseHoles[p];
        if (!(holes > 64 || (holes > 0 && holes * 4 > list.size()))) continue;
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->_phaseIndex[p] = static_cast<std::uint32_t>(i);
        holes = 0;
    }
}

}  // namespace engine
