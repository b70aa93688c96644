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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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
    std::size_t _registryIndex = 0;
};

}  // namespace engine

// Components are used with their object: one include gives both.
#include "engine/core/GameObject.h"
