/*
 * Copying a root puts its child through CloneNode, so each copy owns its own subtree; ticking a
 * root without a child throws std::logic_error.
 */
#include "gameplay/ai/bt/RootNode.h"

#include <stdexcept>

namespace BehaviourTreeAI {

RootNode::RootNode(const RootNode& other) : Node(other), Child(CloneNode(other.Child.get())) {}

std::unique_ptr<Node> RootNode::Clone() const { return std::make_unique<RootNode>(*this); }

Node::NodeState RootNode::OnUpdate() {
    if (Child == nullptr) throw std::logic_error("behaviour tree root has no child");
    return Child->Tick();
}

}  // namespace BehaviourTreeAI
