#pragma once
// A node wrapping exactly one child (repeat, condition). Copying a decorator copies its child.

#include <memory>

#include "gameplay/ai/bt/Node.h"

namespace BehaviourTreeAI {

class DecoratorNode : public Node {
public:
    std::unique_ptr<Node> Child;

protected:
    DecoratorNode() = default;
    DecoratorNode(const DecoratorNode& other);
    DecoratorNode& operator=(const DecoratorNode&) = delete;

    // The child; a decorator without one is an error of the tree, reported by throwing.
    Node& RequireChild() const;
};

}  // namespace BehaviourTreeAI
