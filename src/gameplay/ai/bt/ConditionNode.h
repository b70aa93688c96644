#pragma once
// Guards its child: while the condition holds it passes on the child's result, otherwise it
// fails without ticking the child. Subclasses give the condition and their start / stop.

#include "gameplay/ai/bt/DecoratorNode.h"

namespace BehaviourTreeAI {

class ConditionNode : public DecoratorNode {
public:
    virtual bool ConditionToCheck() = 0;

protected:
    ConditionNode() = default;
    ConditionNode(const ConditionNode&) = default;

    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
