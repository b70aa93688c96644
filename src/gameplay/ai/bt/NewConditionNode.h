#pragma once
// Starting point for a new condition: lets its child through until the child has finished
// three times.

#include "gameplay/ai/bt/ConditionNode.h"

namespace BehaviourTreeAI {

class NewConditionNode : public ConditionNode {
public:
    NewConditionNode() = default;
    NewConditionNode(const NewConditionNode&) = default;

    std::unique_ptr<Node> Clone() const override;
    bool ConditionToCheck() override { return count < 3; }

    int count = 0;  // stops so far

protected:
    void OnStart() override {}
    void OnStop() override { ++count; }
};

}  // namespace BehaviourTreeAI
