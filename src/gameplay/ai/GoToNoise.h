#pragma once
// The seeker walks to the nearest noise it has heard and forgets it there; fails when it
// has heard nothing.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace engine {
class NavMeshAgent;
}

class GoToNoise : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    GoToNoise() = default;
    GoToNoise(const GoToNoise&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    static constexpr float kArrived = 0.2f;

    AgentBaseAI* _agent = nullptr;
    engine::NavMeshAgent* _navAgent = nullptr;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;
};
