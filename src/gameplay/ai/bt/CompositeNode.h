#pragma once
// A node with an ordered list of children (selectors and sequencers). Copying a composite
// copies its children too, each through its own Clone().

#include <memory>
#include <vector>

#include "gameplay/ai/bt/Node.h"

namespace BehaviourTreeAI {

class CompositeNode : public Node {
public:
    std::vector<std::unique_ptr<Node>> Children;

    // Appends a child and hands it back, so a tree can be put together in code.
    template <class T>
    T* Add(std::unique_ptr<T> child) {
        T* raw = child.get();
        Children.push_back(std::move(child));
        return raw;
    }

protected:
    CompositeNode() = default;
    CompositeNode(const CompositeNode& other);
    CompositeNode& operator=(const CompositeNode&) = delete;

    // The child in slot `index`; an empty slot is an error of the tree, reported by throwing.
    Node& ChildAt(std::size_t index) const;
};

}  // namespace BehaviourTreeAI
