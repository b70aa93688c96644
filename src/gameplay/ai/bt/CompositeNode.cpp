/*
 * Deep-copies the list of children in order and gives checked access to its slots.
 */
#include "gameplay/ai/bt/CompositeNode.h"

#include <stdexcept>
#include <string>

namespace BehaviourTreeAI {

CompositeNode::CompositeNode(const CompositeNode& other) : Node(other) {
    Children.reserve(other.Children.size());
    // A null slot is copied as null, so indices match the original and the error surfaces only in
    // ChildAt().
    for (const auto& child : other.Children) Children.push_back(CloneNode(child.get()));
}

// `index` must be below Children.size(); only an empty slot is checked.
Node& CompositeNode::ChildAt(std::size_t index) const {
    Node* child = Children[index].get();
    if (child == nullptr) {
        throw std::logic_error(NodeKindName(*this) + " has an empty slot at children[" +
                               std::to_string(index) + "]");
    }
    return *child;
}

}  // namespace BehaviourTreeAI
