/*
 * Keeps an agent's settings and destination and leaves planning and walking to the default crowd.
 * A destination survives a stop: stopping clears only the crowd's target, and resuming requests it
 * again, while ResetPath and Warp forget it. A negative _crowdIndex means the agent is not on the
 * mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

// The crowd holds raw pointers, so an agent destroyed while enabled has to leave it here;
// OnDisable clears the flag, which avoids leaving twice.
NavMeshAgent::~NavMeshAgent() {
    if (_registered) NavCrowd::Default().Unregister(this);
}

void NavMeshAgent::OnEnable() {
    _registered = true;
    NavCrowd::Default().Register(this);
}

void NavMeshAgent::OnDisable() {
    _registered = false;
    NavCrowd::Default().Unregister(this);
}

void NavMeshAgent::SetSpeed(float v) {
    _speed = std::max(v, 0.0f);
    NavCrowd::Default().ApplyParams(this);
}

void NavMeshAgent::SetAcceleration(float v) {
    _acceleration = std::max(v, 0.0f);
    NavCrowd::Default().ApplyParams(this);
}

// 150 becomes 99 and -5 becomes 0.
void NavMeshAgent::SetAvoidancePriority(int v) { _avoidancePriority = std::clamp(v, 0, 99); }

void NavMeshAgent::SetRadius(float v) {
    _radius = std::max(v, 0.01f);
    NavCrowd::Default().ApplyParams(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavCrowd& crowd = NavCrowd::Default();
    // An agent without a place in the crowd tries to get one first; if that fails, the previous
    // destination stays untouched.
    if (_crowdIndex < 0 && !crowd.Attach(this)) return false;
    // Same destination again (tasks set it every frame): keep the path being walked.
    if (_hasDestination && !_stopped && glm::length(target - _destination) < 1e-3f && crowd.HasRequest(this))
        return true;
    _destination = target;
    _hasDestination = true;
    if (_stopped) return true;  // planned when the agent resumes
    // After a refusal the flag drops, so a later stop and resume does not request this target
    // again.
    if (!crowd.RequestTarget(this, target)) {
        _hasDestination = false;
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    NavCrowd::Default().ClearTarget(this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Resuming an agent that already walks must not replan its path.
    if (_stopped == stopped) return;
    _stopped = stopped;
    NavCrowd& crowd = NavCrowd::Default();
    if (stopped)
        crowd.ClearTarget(this);
    else if (_hasDestination)
        crowd.RequestTarget(this, _destination);
}

float NavMeshAgent::remainingDistance() const { return NavCrowd::Default().RemainingDistance(this); }

bool NavMeshAgent::pathPending() const { return NavCrowd::Default().PathPending(this); }

bool NavMeshAgent::isOnNavMesh() const { return _crowdIndex >= 0; }

bool NavMeshAgent::isPathPartial() const { return NavCrowd::Default().PathPartial(this); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    _hasDestination = false;
    return NavCrowd::Default().Place(this, position);
}

void NavMeshAgent::Move(const glm::vec3& delta) { NavCrowd::Default().MoveBy(this, delta); }

glm::vec3 NavMeshAgent::velocity() const { return NavCrowd::Default().Velocity(this); }

}  // namespace engine
