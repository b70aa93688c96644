#include "gameplay/ai/bt/BehaviourTreeRunner.h"

namespace BehaviourTreeAI {

void BehaviourTreeRunner::SetUp(std::shared_ptr<AgentAI> agentAI,
                                const BehaviourTreeAI::BehaviourTree& tree) {
    // Clone first: the old copy may still point at the old agent until it is gone.
    auto copy = tree.Clone(agentAI.get());
    behaviourTree = std::move(copy);
    _agentAI = std::move(agentAI);
}

void BehaviourTreeRunner::Update() {
    if (behaviourTree) behaviourTree->Tick();
}

}  // namespace BehaviourTreeAI
