#pragma once
// The seeker opens its eyes: when its tree first runs (the hunt begins) it turns on the spot
// through `Turn` degrees at `Speed` degrees per second, one way or the other at random, so it
// sees whoever still stands near its start whichever way it faced while counting. Runs once
// per unit, then fails at once for the rest of the game.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

class LookAround : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    LookAround() = default;
    LookAround(const LookAround&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    // Authored in the tree asset.
    float Turn = 360.0f;   // degrees
    float Speed = 300.0f;  // degrees per second

    AgentBaseAI* _agent = nullptr;
    bool done = false;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    float _turned = 0.0f;
    float _direction = 1.0f;
};
