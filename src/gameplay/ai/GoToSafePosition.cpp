/*
 * Keeps a hider moving to a scored hiding spot and counts the time it stays there. The spot lives
 * in the agent's safePos, which other tasks can clear, so each update checks it before walking.
 * DrawSpot replaces it with PickSpot's best candidate, and Score weighs the seeker's distance and
 * sight against the walk.
 */
#include "gameplay/ai/GoToSafePosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "gameplay/core/Ground.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> GoToSafePosition::Clone() const { return std::make_unique<GoToSafePosition>(*this); }

void GoToSafePosition::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _navAgent = _agent ? _agent->Agent() : nullptr;
    _seeker = _agent && _agent->_levelView && !_agent->_levelView->Units.empty() ? _agent->_levelView->Units[0]
                                                                                   : nullptr;
}

void GoToSafePosition::OnStart() {
    hideTime = 0.0f;
    DrawSpot();
}

BehaviourTreeAI::Node::NodeState GoToSafePosition::OnUpdate() {
    _findPosTimer -= engine::Time::deltaTime();
    // The timer is rearmed only by a redraw here, so a good spot is checked every frame, while
    // redraws are at least _frequency apart.
    if (_findPosTimer <= 0.0f) {
        const bool none = _agent->safePos == glm::vec3(0.0f);
        const bool seekerNear =
            _seeker && glm::distance(_agent->safePos, _seeker->transform()->position()) <= kSeekerTooClose;
        if (none || seekerNear) {
            DrawSpot();
            _findPosTimer = _frequency;
        }
    }
    if (_agent->Arrived(kArrived)) {
        _agent->StopMoving();
        // Only frames spent at the spot count, and the sum returns to zero only in OnStart.
        hideTime += engine::Time::deltaTime();
        if (hideTime >= kHideDuration) {
            _agent->safePos = glm::vec3(0.0f);
            return NodeState::Success;
        }
        return NodeState::Running;
    }
    // Again every frame: after an interruption (caught and freed, a rescue) the agent may be
    // stopped or heading elsewhere.
    _agent->GoToDestination(_agent->safePos);
    return NodeState::Running;
}

void GoToSafePosition::DrawSpot() {
    _agent->safePos = PickSpot(_agent->safePos.y);
    _agent->GoToDestination(_agent->safePos);
}

glm::vec3 GoToSafePosition::PickSpot(float y) {
    // The first draw doubles as the fallback: it is returned unscored when there is no seeker or
    // view, or when no candidate lies near the mesh.
    glm::vec3 best = _agent->RandomPointInLevel(y);
    if (!_seeker || !_agent->View()) return best;
    float bestScore = -std::numeric_limits<float>::max();
    for (int k = 0; k < kCandidates; ++k) {
        glm::vec3 spot = k == 0 ? best : _agent->RandomPointInLevel(y);
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(spot, hit, kOnMesh)) continue;
        // Takes the mesh point's x and z but keeps the caller's height.
        spot = {hit.position.x, y, hit.position.z};
        const float score = Score(spot);
        if (score > bestScore) bestScore = score, best = spot;
    }
    return best;
}

// Higher is better. A spot 12 units from the seeker and in its sight, reached by an 8 unit way
// that passes 3 units from it, scores 12 - 6 - 2 - 6 = -2; hidden and with a way that stays clear,
// it scores 10.
float GoToSafePosition::Score(const glm::vec3& spot) {
    const glm::vec3 me = _agent->View()->transform()->position();
    const glm::vec3 seeker = _seeker->transform()->position();
    const float fromSeeker = Game::Ground::Distance(spot, seeker);
    float score = std::min(fromSeeker, kFarEnough);
    // A spot this close gets at most 10 - 100 = -90, so it wins only against others about as bad.
    if (fromSeeker <= kSeekerTooClose) score -= kTooCloseCost;
    // Out of the seeker's sight: walls, doors and furniture between the spot and the seeker.
    const glm::vec3 eye{0.0f, kEyeHeight, 0.0f};
    if (!engine::Physics::Linecast(seeker + eye, spot + eye, engine::LayerMask::GetMask({"Default"})))
        score -= kInSightCost;
    // The way there: long walks cost, and so does a way that runs past the seeker.
    float length = 0.0f, passes = std::numeric_limits<float>::max();
    if (engine::NavMesh::CalculatePath(me, spot, _way) && _way.corners.size() >= 2) {
        const auto& corners = _way.corners;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += Game::Ground::Distance(corners[i - 1], corners[i]);
            passes = std::min(passes, Game::Ground::DistanceToSegment(seeker, corners[i - 1], corners[i]));
        }
    } else {
        // Without a usable path, the straight line stands in for both length and passing distance.
        length = Game::Ground::Distance(me, spot);
        passes = Game::Ground::DistanceToSegment(seeker, me, spot);
    }
    score -= kWalkCost * length;
    if (passes < kPassBy) score -= kPassByCost * (kPassBy - passes);
    return score;
}
