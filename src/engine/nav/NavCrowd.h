#pragma once
// The crowd every navigation agent walks in (Detour's crowd over the mesh in use). Updated
// once per frame after the scripts' Update, so destinations set this frame are planned
// before anything renders; the hook is installed on the running engine by the first agent.
//
// Ownership: the crowd owns neither the mesh nor the agents. The mesh belongs to whoever set it
// (a NavMeshSurface) and must outlive its use here or be replaced with SetMesh(nullptr); agents
// register themselves while enabled. The agents' positions live in their objects' transforms:
// the crowd reads them before each step (an object moved by code is placed anew) and writes x
// and z back after it. Distances are in world units, speeds in units per second, `dt` in seconds.

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavMeshAgent;
class NavMeshData;

class NavCrowd {
public:
    // [Limit: 32 agents on the mesh at once] a further agent stays off the mesh (isOnNavMesh
    // false) and is attached at a later step once there is room.
    static constexpr int kMaxAgents = 32;
    static NavCrowd& Default();

    NavCrowd();
    ~NavCrowd();

    // The mesh in use changed: the crowd restarts on it and every agent re-attaches.
    void SetMesh(NavMeshData* mesh);
    NavMeshData* mesh() const { return _mesh; }

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    // One crowd step of `dt` seconds: steering, avoidance, then the objects follow. With `dt` 0
    // the agents are only re-placed and re-attached, nothing moves.
    void Update(float dt);
    // Milliseconds the last Detour crowd update took (the library alone).
    double lastCrowdMilliseconds() const { return _lastCrowdMs; }
    std::size_t agentCount() const { return _agents.size(); }

    // Agent operations (used by NavMeshAgent).
    bool Attach(NavMeshAgent* agent);
    void Detach(NavMeshAgent* agent);
    bool RequestTarget(NavMeshAgent* agent, const glm::vec3& target);
    void ClearTarget(NavMeshAgent* agent);
    bool Place(NavMeshAgent* agent, const glm::vec3& position);
    void MoveBy(NavMeshAgent* agent, const glm::vec3& delta);
    void ApplyParams(NavMeshAgent* agent);
    float RemainingDistance(const NavMeshAgent* agent) const;
    bool PathPending(const NavMeshAgent* agent) const;
    // A move request is being planned or walked (not none, not failed).
    bool HasRequest(const NavMeshAgent* agent) const;
    bool PathPartial(const NavMeshAgent* agent) const;
    glm::vec3 Velocity(const NavMeshAgent* agent) const;

    void EnsureHooked();

private:
    void WriteBack(NavMeshAgent* agent, float dt);
    void UpdatePriorities();

    NavMeshData* _mesh = nullptr;
    dtCrowd* _crowd = nullptr;
    std::vector<NavMeshAgent*> _agents;  // registration order
    double _lastCrowdMs = 0.0;
    std::weak_ptr<int> _hookToken;
};

}  // namespace engine
