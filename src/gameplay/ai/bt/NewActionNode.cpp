/*
 * Clones like other nodes, but its first tick throws std::logic_error out of Tick(), with IsStart
 * already true.
 */
#include "gameplay/ai/bt/NewActionNode.h"

#include <stdexcept>

namespace BehaviourTreeAI {

std::unique_ptr<Node> NewActionNode::Clone() const { return std::make_unique<NewActionNode>(*this); }

Node::NodeState NewActionNode::OnUpdate() {
    throw std::logic_error("NewActionNode::OnUpdate is not implemented");
}

}  // namespace BehaviourTreeAI
