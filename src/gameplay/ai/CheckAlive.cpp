/*
 * Gates on the caught state: a free unit succeeds with nothing changed, while a caught one is
 * posed and loses its hiding spot before the task fails.
 */
#include "gameplay/ai/CheckAlive.h"

#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> CheckAlive::Clone() const { return std::make_unique<CheckAlive>(*this); }

void CheckAlive::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _view = _agent ? _agent->View() : nullptr;
}

void CheckAlive::OnStart() {}

BehaviourTreeAI::Node::NodeState CheckAlive::OnUpdate() {
    if (!_view->IsCaught()) return NodeState::Success;
    if (!_view->IsDied()) _agent->StopMoving();
    _agent->PlayDie();
    // Zero means no spot, which makes GoToSafePosition draw a new one.
    _agent->safePos = glm::vec3(0.0f);
    return NodeState::Failure;
}
