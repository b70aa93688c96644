/*
 * Without children, or when each one fails, the loop ends in Failure; children after the first
 * non-failure are not ticked that time.
 */
#include "gameplay/ai/bt/SelectorNode.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> SelectorNode::Clone() const { return std::make_unique<SelectorNode>(*this); }

Node::NodeState SelectorNode::OnUpdate() {
    for (std::size_t i = 0; i < Children.size(); ++i) {
        const NodeState result = ChildAt(i).Tick();
        if (result != NodeState::Failure) return result;
    }
    return NodeState::Failure;
}

}  // namespace BehaviourTreeAI
