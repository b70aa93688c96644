/*
 * Links a component to the current Engine: enabled changes go to its world, and coroutines to its
 * routine runner with this component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() = default;

// Bits match World::Phase (FixedUpdate, Update, LateUpdate).
void Component::FixedUpdate() { _lacksPhase |= 1u << 0; }
// An override that calls this body also sets the bit, marking its class as having no Update.
void Component::Update() { _lacksPhase |= 1u << 1; }
void Component::LateUpdate() { _lacksPhase |= 1u << 2; }

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Reached only on a real change; an unattached component just stores the flag.
    if (_gameObject) Engine::Current().world().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopAll(this); }

}  // namespace engine
