/*
 * Walks agents over a navigation mesh with a Detour crowd and copies the result to their
 * transforms. Registered agents stay listed even when they cannot be placed; a _crowdIndex below 0
 * marks one outside the crowd, and Update keeps trying to attach it. Each Update first follows
 * objects moved by other code, then settles priorities and changed parameters, steps the crowd and
 * writes positions back. _lastWritten holds the position the crowd wrote last, so every write here
 * must refresh it or the next Update takes the change for an outside move. Only x and z come from
 * the crowd; the transform's height is left alone.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

namespace {

// These steering flags stay on for every agent; UpdatePriorities switches only the avoidance pair
// below on and off.
constexpr unsigned char kSteerFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kAvoidFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
// How far from an agent's position the mesh is searched when it is placed or moved.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
const float kZero[3] = {0.0f, 0.0f, 0.0f};

// Shortest signed turn in degrees, from -180 to 180. From 170 to -170 the raw difference is -340,
// which becomes +20, the short way across the seam.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

NavCrowd& NavCrowd::Default() {
    static NavCrowd* crowd = new NavCrowd();  // outlives every scene
    return *crowd;
}

NavCrowd::NavCrowd() { _agents.reserve(kMaxAgents); }

NavCrowd::~NavCrowd() { dtFreeCrowd(_crowd); }

void NavCrowd::EnsureHooked() {
    // The hook's lambda owns the token and _hookToken only observes it. Once the engine drops the
    // hook the token expires, and the next Register hooks into the engine that is current then;
    // while it lives, no second hook is added.
    if (!_hookToken.expired() || !Engine::HasCurrent()) return;
    auto token = std::make_shared<int>(0);
    _hookToken = token;
    // The tween phase follows Update and the routines: paths set this frame are walked
    // before LateUpdate (cameras) and rendering.
    Engine::Current().AddHook(Engine::Phase::Tweens, Engine::HookSlot::Crowd, [token, this] { Update(Time::deltaTime()); });
}

void NavCrowd::SetMesh(NavMeshData* mesh) {
    // The indices belong to the crowd about to be freed. Left in place, they would make Attach
    // return early and the agents would never enter the new crowd.
    for (NavMeshAgent* a : _agents) a->_crowdIndex = -1;
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _mesh = mesh;
    if (!mesh) return;
    _crowd = dtAllocCrowd();
    // The second argument is the largest agent radius the crowd is laid out for: twice the mesh's
    // radius, with that radius taken as at least 0.1. A mesh radius of 0.6 gives 1.2.
    _crowd->init(kMaxAgents, std::max(mesh->settings().agentRadius, 0.1f) * 2.0f, mesh->navMesh());
    // Avoidance qualities as in Detour's own tuning: 0 low .. 3 high; agents use 2.
    dtObstacleAvoidanceParams params = *_crowd->getObstacleAvoidanceParams(0);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = divs[i];
        params.adaptiveRings = rings[i];
        params.adaptiveDepth = depth[i];
        _crowd->setObstacleAvoidanceParams(i, &params);
    }
    // Filter 0 is the one Attach assigns to agents, so the crowd accepts the same polygon types as
    // the mesh's own queries.
    dtQueryFilter* filter = _crowd->getEditableFilter(0);
    filter->setIncludeFlags(mesh->filter().getIncludeFlags());
    filter->setExcludeFlags(0);
    for (NavMeshAgent* a : _agents) Attach(a);
}

// Registering twice is harmless: the list takes an agent once and Attach returns at once for one
// already in the crowd.
void NavCrowd::Register(NavMeshAgent* agent) {
    EnsureHooked();
    if (std::find(_agents.begin(), _agents.end(), agent) == _agents.end()) _agents.push_back(agent);
    Attach(agent);
}

// The list and the crowd's userData hold plain pointers, so an agent has to be unregistered before
// it is freed.
void NavCrowd::Unregister(NavMeshAgent* agent) {
    Detach(agent);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), agent), _agents.end());
}

// Puts the agent on the nearest point of the mesh and into the crowd. Returns false, leaving the
// agent outside, when there is no mesh, no polygon within kPlaceExtents, or no free slot in the
// crowd.
bool NavCrowd::Attach(NavMeshAgent* a) {
    if (a->_crowdIndex >= 0) return true;
    if (!_crowd || !_mesh) return false;
    const glm::vec3 pos = a->transform()->position();
    glm::vec3 snapped;
    const glm::vec3 ext(kPlaceExtents[0], kPlaceExtents[1], kPlaceExtents[2]);
    if (!_mesh->FindNearestPoly(pos, ext, &snapped)) return false;
    dtCrowdAgentParams p{};
    p.radius = a->_radius;
    p.height = _mesh->settings().agentHeight;
    p.maxAcceleration = a->_acceleration;
    p.maxSpeed = a->_speed;
    // Both ranges grow with the radius: 0.5 gives 6 and 15. ApplyParams uses the same factors, so
    // a change here belongs there too.
    p.collisionQueryRange = a->_radius * 12.0f;
    p.pathOptimizationRange = a->_radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = kSteerFlags | kAvoidFlags;
    p.obstacleAvoidanceType = 2;
    p.queryFilterType = 0;
    // Lets UpdatePriorities get from a neighbour in the crowd back to its NavMeshAgent.
    p.userData = a;
    const int idx = _crowd->addAgent(&snapped.x, &p);
    if (idx < 0) return false;
    a->_crowdIndex = idx;
    a->_flags = p.updateFlags;
    a->_paramsDirty = false;
    glm::vec3 world = pos;
    world.x = snapped.x;
    world.z = snapped.z;
    a->transform()->SetPosition(world);
    a->_lastWritten = world;
    // Picks up a destination that was set while the agent was outside the crowd, or that went down
    // with the previous crowd.
    if (a->_hasDestination && !a->_stopped) RequestTarget(a, a->_destination);
    return true;
}

// The destination on the agent is kept, so a later Attach resumes the walk.
void NavCrowd::Detach(NavMeshAgent* a) {
    if (a->_crowdIndex < 0) return;
    if (_crowd) _crowd->removeAgent(a->_crowdIndex);
    a->_crowdIndex = -1;
}

// True means the crowd accepted the request, not that a path exists: the search runs in later
// crowd updates, and PathPending reports it meanwhile. A target with no polygon within
// kPlaceExtents is refused.
bool NavCrowd::RequestTarget(NavMeshAgent* a, const glm::vec3& target) {
    if (a->_crowdIndex < 0 || !_mesh) return false;
    glm::vec3 snapped;
    const glm::vec3 ext(kPlaceExtents[0], kPlaceExtents[1], kPlaceExtents[2]);
    const auto ref = static_cast<dtPolyRef>(_mesh->FindNearestPoly(target, ext, &snapped));
    if (!ref) return false;
    return _crowd->requestMoveTarget(a->_crowdIndex, ref, &snapped.x);
}

void NavCrowd::ClearTarget(NavMeshAgent* a) {
    if (a->_crowdIndex < 0) return;
    _crowd->resetMoveTarget(a->_crowdIndex);
    dtCrowdAgent* ag = _crowd->getEditableAgent(a->_crowdIndex);
    // Without zeroing all three velocities the agent would coast on, slowing only as fast as its
    // acceleration limit allows.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

// Teleports the agent to the mesh point nearest `position`. If no polygon is near, it returns
// false before anything has changed.
bool NavCrowd::Place(NavMeshAgent* a, const glm::vec3& position) {
    if (!_mesh) return false;
    glm::vec3 snapped;
    const glm::vec3 ext(kPlaceExtents[0], kPlaceExtents[1], kPlaceExtents[2]);
    const auto ref = static_cast<dtPolyRef>(_mesh->FindNearestPoly(position, ext, &snapped));
    if (!ref) return false;
    // Attach reads its starting point from the transform, so the transform has to move first.
    if (a->_crowdIndex < 0) {
        glm::vec3 world = a->transform()->position();
        world.x = position.x;
        world.z = position.z;
        a->transform()->SetPosition(world);
        return Attach(a);
    }
    // As Detour places a new agent: a fresh corridor at the point, nothing remembered.
    dtCrowdAgent* ag = _crowd->getEditableAgent(a->_crowdIndex);
    ag->corridor.reset(ref, &snapped.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVcopy(ag->npos, &snapped.x);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // The old path starts somewhere else and is dropped. A caller that wants the walk to go on
    // must request the target again, as Update does.
    _crowd->resetMoveTarget(a->_crowdIndex);
    glm::vec3 world = a->transform()->position();
    world.x = snapped.x;
    world.z = snapped.z;
    a->transform()->SetPosition(world);
    a->_lastWritten = world;
    return true;
}

// Shifts the agent along the mesh without giving up its path, which Place would do. An agent
// outside the crowd is not moved.
void NavCrowd::MoveBy(NavMeshAgent* a, const glm::vec3& delta) {
    if (a->_crowdIndex < 0 || !_mesh) return;
    dtCrowdAgent* ag = _crowd->getEditableAgent(a->_crowdIndex);
    const float target[3] = {ag->npos[0] + delta.x, ag->npos[1] + delta.y, ag->npos[2] + delta.z};
    // The corridor walks the surface: blocked by a mesh edge, the point slides along it.
    ag->corridor.movePosition(target, _mesh->query(), &_mesh->filter());
    // Takes the point the corridor really reached, which can fall short of the target at an edge.
    dtVcopy(ag->npos, ag->corridor.getPos());
    glm::vec3 world = a->transform()->position();
    world.x = ag->npos[0];
    world.z = ag->npos[2];
    a->transform()->SetPosition(world);
    a->_lastWritten = world;
}

void NavCrowd::ApplyParams(NavMeshAgent* a) {
    if (a->_crowdIndex < 0) {
        // Nothing to update yet: Attach reads the current fields and clears the mark.
        a->_paramsDirty = true;
        return;
    }
    // Starts from the agent's present parameters, so height, separation weight and userData
    // survive the update.
    dtCrowdAgentParams p = _crowd->getAgent(a->_crowdIndex)->params;
    p.radius = a->_radius;
    p.maxAcceleration = a->_acceleration;
    p.maxSpeed = a->_speed;
    p.collisionQueryRange = a->_radius * 12.0f;
    p.pathOptimizationRange = a->_radius * 30.0f;
    p.updateFlags = a->_flags;
    _crowd->updateAgentParameters(a->_crowdIndex, &p);
    a->_paramsDirty = false;
}

// Horizontal distance left to walk. Until a valid path exists, or while stopped or outside the
// crowd, it is the straight line to the destination. On a path from (0,0) with corners (3,0) and
// (3,4), the last flagged as the end, it is 3 + 4 = 7.
float NavCrowd::RemainingDistance(const NavMeshAgent* a) const {
    if (!a->_hasDestination) return 0.0f;
    const glm::vec3 pos = a->transform()->position();
    auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    if (a->_crowdIndex < 0 || a->_stopped) return glm::length(flat(a->_destination) - flat(pos));
    const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::length(flat(a->_destination) - flat(pos));
    // Along the corners of the straight path, then straight on to the corridor's end.
    glm::vec2 at(ag->npos[0], ag->npos[2]);
    float d = 0.0f;
    bool reachedEnd = false;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec2 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 2]);
        d += glm::length(c - at);
        at = c;
        if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
    }
    // The crowd keeps only the next few corners, so on a long path the rest is estimated as a
    // straight line. If (3,4) above were not the end and the corridor led to (3,10), 6 more would
    // make 13.
    if (!reachedEnd) {
        const float* t = ag->corridor.getTarget();
        d += glm::length(glm::vec2(t[0], t[2]) - at);
    }
    return d;
}

bool NavCrowd::PathPending(const NavMeshAgent* a) const {
    if (a->_crowdIndex < 0 || a->_stopped || !a->_hasDestination) return false;
    const unsigned char s = _crowd->getAgent(a->_crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Unlike PathPending, this stays true once the path has been found.
bool NavCrowd::HasRequest(const NavMeshAgent* a) const {
    if (a->_crowdIndex < 0) return false;
    const unsigned char s = _crowd->getAgent(a->_crowdIndex)->targetState;
    return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED;
}

// Partial means that the path found ends short of the requested target.
bool NavCrowd::PathPartial(const NavMeshAgent* a) const {
    if (a->_crowdIndex < 0) return false;
    return _crowd->getAgent(a->_crowdIndex)->partial;
}

glm::vec3 NavCrowd::Velocity(const NavMeshAgent* a) const {
    if (a->_crowdIndex < 0) return glm::vec3(0.0f);
    const float* v = _crowd->getAgent(a->_crowdIndex)->vel;
    return {v[0], v[1], v[2]};
}

// A lower number is more important. An agent of priority 10 beside a moving one of 50 drops its
// avoidance (50 <= 10 is false), while the 50 keeps its own; equal priorities both avoid.
// Neighbours date from the previous crowd step.
void NavCrowd::UpdatePriorities() {
    // Detour's crowd has no priorities: an agent more important than every neighbour stops
    // steering around them, so the others are the ones that give way.
    for (NavMeshAgent* a : _agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
        // Alone, an agent walks its path exactly (avoidance sampling would bend it slightly).
        // Moving agents of lower priority are left to make way; one standing still is steered
        // round like an obstacle rather than shoved along.
        bool avoid = false;
        for (int i = 0; i < ag->nneis && !avoid; ++i) {
            const dtCrowdAgent* nb = _crowd->getAgent(ag->neis[i].idx);
            const auto* other = static_cast<const NavMeshAgent*>(nb->params.userData);
            // The limit is squared: 0.01 means a speed under 0.1. The desired velocity has to be
            // small as well, so an agent just setting off does not count as standing.
            const bool standing = dtVdist2DSqr(nb->vel, kZero) < 0.01f && dtVdist2DSqr(nb->dvel, kZero) < 0.01f;
            if (!other || other->_avoidancePriority <= a->_avoidancePriority || standing) avoid = true;
        }
        const unsigned char flags = avoid ? static_cast<unsigned char>(kSteerFlags | kAvoidFlags) : kSteerFlags;
        // Marks only a real change; Update passes it to the crowd just before the step.
        if (flags != a->_flags) {
            a->_flags = flags;
            a->_paramsDirty = true;
        }
    }
}

void NavCrowd::Update(float dt) {
    if (!_crowd) return;
    for (NavMeshAgent* a : _agents) {
        if (a->_crowdIndex < 0) {
            Attach(a);
            continue;
        }
        // Moved by code since the crowd last wrote it: the agent goes where the object is.
        const glm::vec3 pos = a->transform()->position();
        // Height is not compared, so other code may raise or lower the object without causing a
        // new placement.
        if (std::abs(pos.x - a->_lastWritten.x) > 1e-4f || std::abs(pos.z - a->_lastWritten.z) > 1e-4f) {
            const bool hadPath = a->_hasDestination && !a->_stopped;
            Place(a, pos);
            // Place has cleared the target, so the walk has to be requested again from the new
            // position.
            if (hadPath) RequestTarget(a, a->_destination);
        }
    }
    UpdatePriorities();
    for (NavMeshAgent* a : _agents)
        if (a->_crowdIndex >= 0 && a->_paramsDirty) ApplyParams(a);
    // With time standing still, placements and parameters above are still brought up to date, but
    // the crowd does not step.
    if (dt <= 0.0f) return;
    const auto start = std::chrono::steady_clock::now();
    _crowd->update(dt, nullptr);
    _lastCrowdMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (NavMeshAgent* a : _agents)
        if (a->_crowdIndex >= 0) WriteBack(a, dt);
}

void NavCrowd::WriteBack(NavMeshAgent* a, float dt) {
    const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
    Transform* t = a->transform();
    glm::vec3 world = t->position();
    world.x = ag->npos[0];
    world.z = ag->npos[2];
    t->SetPosition(world);
    a->_lastWritten = world;
    const glm::vec2 v(ag->vel[0], ag->vel[2]);
    // Below this speed the direction is too unsteady to follow, so the agent keeps its heading.
    if (a->_updateRotation && glm::length(v) > 0.1f) {
        // v.y holds world z, and x goes first because yaw 0 faces +Z: a velocity of (1, 0) gives
        // 90 degrees, towards +X.
        const float goal = glm::degrees(std::atan2(v.x, v.y));
        const glm::vec3 f = t->forward();
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        const float d = DeltaAngle(yaw, goal);
        const float stepDeg = a->_angularSpeed * dt;
        // Turns by at most one step and lands exactly on the goal when it is within reach, so it
        // never overshoots. At 120 degrees per second and dt 0.05 the step is 6: from 0 towards 90
        // the next yaw is 6.
        const float next = std::abs(d) <= stepDeg ? goal : yaw + (d > 0 ? stepDeg : -stepDeg);
        // Replaces the whole rotation by a pure yaw, so pitch or roll set elsewhere is lost while
        // the agent turns itself.
        t->SetRotation(glm::angleAxis(glm::radians(next), glm::vec3(0, 1, 0)));
    }
}

}  // namespace engine
