/*
 * Sends the agent to the noise stored in its EnemyController and erases that record on arrival.
 */
#include "gameplay/ai/GoToNoise.h"

#include "gameplay/units/EnemyController.h"

std::unique_ptr<BehaviourTreeAI::Node> GoToNoise::Clone() const { return std::make_unique<GoToNoise>(*this); }

void GoToNoise::SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) {
    _agent = dynamic_cast<AgentBaseAI*>(agentAI);
    _navAgent = _agent ? _agent->Agent() : nullptr;
}

void GoToNoise::OnStart() {}

BehaviourTreeAI::Node::NodeState GoToNoise::OnUpdate() {
    // Held by reference so that zeroing it below clears the controller's own record; with a copy
    // the noise would never be forgotten.
    glm::vec2& heard = _agent->EnemyController->LastHearVictim;
    // The second component is world z: (3, 5) becomes (3, 0, 5).
    const glm::vec3 noise{heard.x, 0.0f, heard.y};
    if (noise == glm::vec3(0.0f)) return NodeState::Failure;
    _agent->GoToDestination(noise);
    if (_agent->Arrived(kArrived)) {
        heard = glm::vec2(0.0f);
        return NodeState::Success;
    }
    return NodeState::Running;
}
