/*
 * Turns the game manager's end flag into a node result, and halts the nav agent on each tick after
 * the end.
 */
#include "gameplay/ai/CheckGameEnd.h"

#include "engine/nav/NavMeshAgent.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/units/UnitView.h"

std::unique_ptr<BehaviourTreeAI::Node> CheckGameEnd::Clone() const { return std::make_unique<CheckGameEnd>(*this); }

void CheckGameEnd::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _view = _agent ? _agent->View() : nullptr;
    _gameManager = _agent ? _agent->_gameManager : nullptr;
}

void CheckGameEnd::OnStart() {}

BehaviourTreeAI::Node::NodeState CheckGameEnd::OnUpdate() {
    // Without a game manager the game counts as still running, so the unit is not halted here.
    if (!_gameManager || !_gameManager->isGameEnd) return NodeState::Failure;
    // A unit without a nav agent still reports success.
    if (engine::NavMeshAgent* agent = _agent->Agent()) agent->Stop();
    return NodeState::Success;
}
