#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual callbacks in the frame
// order of Engine::Step; an exception thrown by one is logged and the frame goes on.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the component receives updates.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it then resumes in the frame's routine
    // phase. Routines end when this component is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame walks only components whose class overrides a phase: the first call of one
    // of these bodies tells the world this class has none, and it is not called again.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    std::uint8_t _lacksPhase = 0;  // bit per World::Phase whose callback is the empty default
    std::size_t _registryIndex = 0;
    std::uint32_t _phaseIndex[3] = {0, 0, 0};  // slot in each of the world's phase lists
};

}  // namespace engine

// Components are used with their object: one include gives both.
#include "engine/core/GameObject.h"
