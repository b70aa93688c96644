/*
 * The child's result is dropped, so a failing child is ticked again like any other.
 */
#include "gameplay/ai/bt/RepeatNode.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> RepeatNode::Clone() const { return std::make_unique<RepeatNode>(*this); }

Node::NodeState RepeatNode::OnUpdate() {
    RequireChild().Tick();
    return NodeState::Running;
}

}  // namespace BehaviourTreeAI
