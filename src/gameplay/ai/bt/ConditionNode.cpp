/*
 * Tests the condition on every tick, so a running child can be interrupted while still started.
 */
#include "gameplay/ai/bt/ConditionNode.h"

namespace BehaviourTreeAI {

Node::NodeState ConditionNode::OnUpdate() {
    if (!ConditionToCheck()) return NodeState::Failure;
    return RequireChild().Tick();
}

}  // namespace BehaviourTreeAI
