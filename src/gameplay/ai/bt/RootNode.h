#pragma once
// The entry of every behaviour tree: passes the result of its one child on.

#include <memory>

#include "gameplay/ai/bt/Node.h"

namespace BehaviourTreeAI {

class RootNode final : public Node {
public:
    RootNode() = default;
    RootNode(const RootNode& other);
    RootNode& operator=(const RootNode&) = delete;

    std::unique_ptr<Node> Clone() const override;

    std::unique_ptr<Node> Child;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
