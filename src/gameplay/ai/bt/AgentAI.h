#pragma once
// The data one unit's tree works on, handed to every node that asks for it. The game's agent
// derives from this.

namespace BehaviourTreeAI {

class AgentAI {
public:
    virtual ~AgentAI() = default;
};

}  // namespace BehaviourTreeAI
