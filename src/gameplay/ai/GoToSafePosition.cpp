#include "gameplay/ai/GoToSafePosition.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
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
    _agent->safePos = _agent->RandomPointInLevel(_agent->safePos.y);
    _agent->GoToDestination(_agent->safePos);
}
