#pragma once
// A character that walks on the navigation mesh: it follows paths to a destination with the
// crowd's steering (agents give way to more important ones and never walk through each
// other), turns its object towards its velocity, or is moved directly with Move() while
// staying on the mesh. Distances are in world units (metres), speeds in units per second.
//
// Position: the object's transform is the one place the agent's position is kept. The crowd
// (NavCrowd::Default) writes x and z of it after every crowd step, Move() and Warp(); the height
// stays as the object has it. Code that sets the transform itself moves the agent: at the next
// crowd step the agent is placed on the mesh point nearest the new x and z and re-plans its path.
//
//   auto* agent = go->AddComponent<engine::NavMeshAgent>();
//   agent->SetSpeed(3.5f);                 // units per second
//   agent->SetDestination(target);         // walked from the next crowd step on
//   if (!agent->pathPending() && agent->remainingDistance() < 0.1f) { /* arrived */ }

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavCrowd;

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    // Top walking speed, units per second [Limit: >= 0; a negative value counts as 0].
    float speed() const { return _speed; }
    void SetSpeed(float v);
    // How fast the object turns towards its velocity, degrees per second.
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float v) { _angularSpeed = v; }
    // Units per second squared [Limit: >= 0].
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float v);
    // 0 is the most important; an agent gives way to agents with a smaller number [Limit: 0..99,
    // clamped].
    int avoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int v);
    // Units [Limit: >= 0.01]. The mesh itself is built for one radius (its build settings).
    float radius() const { return _radius; }
    void SetRadius(float v);
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool v) { _updateRotation = v; }

    // Plans a path to the mesh point nearest `target` (within 2 units across, 4 up or down);
    // false when no mesh point is near it or the agent is not on the mesh. Setting the same
    // destination again keeps the path.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return _destination; }
    bool hasDestination() const { return _hasDestination; }
    void ResetPath();

    bool isStopped() const { return _stopped; }
    void SetIsStopped(bool stopped);
    void Stop() { SetIsStopped(true); }
    void Resume() { SetIsStopped(false); }

    // Distance along the path still to walk; while the path is being computed, the straight
    // distance to the destination; 0 without a destination.
    float remainingDistance() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    // True when the last path ends short of the destination (it lies out of reach).
    bool isPathPartial() const;

    // Puts the agent on the mesh point nearest `position` and writes it to the object; clears
    // the path. False (nothing moves) when no mesh point is within 2 units across, 4 up or down.
    bool Warp(const glm::vec3& position);
    // Moves by `delta` (units, not per second) now, sliding along the mesh edges (walls) instead
    // of leaving the mesh; the object follows at once. Does nothing while off the mesh.
    void Move(const glm::vec3& delta);
    // Units per second, as the crowd last steered it; zero while off the mesh.
    glm::vec3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;
    int _crowdIndex = -1;
    bool _paramsDirty = true;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    int _avoidancePriority = 50;
    float _radius = 0.4f;
    bool _updateRotation = true;
    bool _stopped = false;
    bool _hasDestination = false;
    bool _registered = false;
    glm::vec3 _destination{0.0f};
    glm::vec3 _lastWritten{0.0f};
    unsigned char _flags = 0;
};

}  // namespace engine
