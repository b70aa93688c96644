#pragma once
// Starting point for a new action task: copy it, rename it and fill in the update.

#include "gameplay/ai/bt/ActionNode.h"

namespace BehaviourTreeAI {

class NewActionNode : public ActionNode {
public:
    NewActionNode() = default;
    NewActionNode(const NewActionNode&) = default;

    std::unique_ptr<Node> Clone() const override;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;  // throws: not implemented yet
};

}  // namespace BehaviourTreeAI
