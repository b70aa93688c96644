#pragma once
// Scene component of every AI unit: runs the unit's private copy of a behaviour tree, one tick
// per frame, until the tree finishes or a new set-up replaces it.

#include <memory>

#include "engine/core/Component.h"
#include "gameplay/ai/bt/AgentAI.h"
#include "gameplay/ai/bt/BehaviourTree.h"

namespace BehaviourTreeAI {

class BehaviourTreeRunner : public engine::Component {
public:
    // Keeps the agent and runs a fresh clone of `tree` wired to it. A tree that ran before on
    // this runner is dropped as it stands, without being stopped.
    void SetUp(std::shared_ptr<AgentAI> agentAI, const BehaviourTreeAI::BehaviourTree& tree);

    // The running copy, or nullptr before the first set-up.
    BehaviourTreeAI::BehaviourTree* GetTree() const { return behaviourTree.get(); }

    AgentAI* agentAI() const { return _agentAI.get(); }
    BehaviourTreeAI::BehaviourTree* BehaviourTree() const { return behaviourTree.get(); }

    void Update() override;

private:
    std::unique_ptr<BehaviourTreeAI::BehaviourTree> behaviourTree;
    std::shared_ptr<AgentAI> _agentAI;
};

}  // namespace BehaviourTreeAI
