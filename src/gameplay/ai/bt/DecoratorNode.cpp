/*
 * Deep-copies the child through CloneNode(); a missing child copies as null and throws only in
 * RequireChild().
 */
#include "gameplay/ai/bt/DecoratorNode.h"

#include <stdexcept>

namespace BehaviourTreeAI {

DecoratorNode::DecoratorNode(const DecoratorNode& other) : Node(other), Child(CloneNode(other.Child.get())) {}

Node& DecoratorNode::RequireChild() const {
    if (Child == nullptr) throw std::logic_error(NodeKindName(*this) + " has no child");
    return *Child;
}

}  // namespace BehaviourTreeAI
