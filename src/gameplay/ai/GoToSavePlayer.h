#pragma once
// Walks to the caged unit this hider has promised to free, while it is still caged; fails
// when there is none or once it is free (whoever freed it). The release itself happens when
// the hider touches the cage.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

class GoToSavePlayer : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    GoToSavePlayer() = default;
    GoToSavePlayer(const GoToSavePlayer&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    AgentBaseAI* _agent = nullptr;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;
};
