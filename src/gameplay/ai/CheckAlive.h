#pragma once
// Succeeds while the unit is free. A caught unit is stopped in its caught pose (once: later
// frames leave the pose alone), forgets its hiding spot, and the task fails.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace Game {
class UnitView;
}

class CheckAlive : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    CheckAlive() = default;
    CheckAlive(const CheckAlive&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    AgentBaseAI* _agent = nullptr;
    Game::UnitView* _view = nullptr;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;
};
