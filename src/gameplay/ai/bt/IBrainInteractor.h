#pragma once
// Implemented by nodes that need their unit's agent: a tree hands it to them when it is
// cloned for that unit. The agent outlives the clone (the runner holding the clone keeps it).

namespace BehaviourTreeAI {

class AgentAI;

class IBrainInteractor {
public:
    virtual ~IBrainInteractor() = default;
    virtual void SetAgentBrain(AgentAI* agentAI) = 0;
};

}  // namespace BehaviourTreeAI
