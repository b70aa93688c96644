/*
 * Walks to a random point kept in targetDestination, where the zero vector means that a new one is
 * needed. OnStart fills it and arrival clears it, while a capture leaves it set, so the next start
 * heads for the same point.
 */
#include "gameplay/ai/GoToRandomPosition.h"

#include "engine/nav/NavMeshAgent.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> GoToRandomPosition::Clone() const { return std::make_unique<GoToRandomPosition>(*this); }

void GoToRandomPosition::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _navAgent = _agent ? _agent->Agent() : nullptr;
}

void GoToRandomPosition::OnStart() {
    if (_agent->View()->IsCaught()) return;
    if (targetDestination == glm::vec3(0.0f)) targetDestination = _agent->RandomPointInLevel(0.0f);
    _agent->GoToDestination(targetDestination);
}

BehaviourTreeAI::Node::NodeState GoToRandomPosition::OnUpdate() {
    if (_agent->View()->IsCaught()) {
        _agent->PlayDie();
        return NodeState::Failure;
    }
    // BlockedAtGoal also ends the walk, so a point the agent cannot get within 0.2 units of does
    // not have to hold the task.
    if (_navAgent && (_navAgent->remainingDistance() <= kArrived || _agent->BlockedAtGoal())) {
        targetDestination = glm::vec3(0.0f);
        _agent->StopMoving();
        return NodeState::Success;
    }
    // Again every frame: after an interruption the agent may be stopped or heading elsewhere.
    _agent->GoToDestination(targetDestination);
    return NodeState::Running;
}
