/*
 * Heads for the agent's rescueTarget, sending its current position again on each tick. It reports
 * Running or Failure, never Success.
 */
#include "gameplay/ai/GoToSavePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> GoToSavePlayer::Clone() const { return std::make_unique<GoToSavePlayer>(*this); }

void GoToSavePlayer::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
}

void GoToSavePlayer::OnStart() {}

BehaviourTreeAI::Node::NodeState GoToSavePlayer::OnUpdate() {
    Game::UnitView* target = _agent->rescueTarget;
    if (!target) return NodeState::Failure;
    if (target->IsDied()) {
        _agent->GoToDestination(target->transform()->position());
        return NodeState::Running;
    }
    // Dropping the target here makes later ticks fail at the first test, even if the same unit is
    // caged again.
    _agent->rescueTarget = nullptr;
    return NodeState::Failure;
}
