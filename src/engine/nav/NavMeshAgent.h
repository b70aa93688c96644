#pragma once
// A character that walks on the navigation mesh: it follows paths to a destination with the
// crowd's steering (agents give way to more important ones and never walk through each
// other), turns its object towards its velocity, or is moved directly with Move() while
// staying on the mesh. Writes only x and z of its object; the height stays as it is.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavCrowd;

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    float speed() const { return _speed; }
    void SetSpeed(float v);
    float angularSpeed() const { return _angularSpeed; }  // degrees per second
    void SetAngularSpeed(float v) { _angularSpeed = v; }
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float v);
    // 0 is the most important; an agent gives way to agents with a smaller number.
    int avoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int v);
    float radius() const { return _radius; }
    void SetRadius(float v);
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool v) { _updateRotation = v; }

    // Plans a path to the mesh point nearest `target`; false when no mesh point is near it
    // or the agent is not on the mesh. Setting the same destination again keeps the path.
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

    // Puts the agent on the mesh point nearest `position`; clears the path.
    bool Warp(const glm::vec3& position);
    // Moves by `delta` now, sliding along the mesh edges (walls) instead of leaving the mesh.
    void Move(const glm::vec3& delta);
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
