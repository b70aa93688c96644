#pragma once
// Ticks its child every frame for ever: a child that finishes starts again on the next tick.

#include "gameplay/ai/bt/DecoratorNode.h"

namespace BehaviourTreeAI {

class RepeatNode : public DecoratorNode {
public:
    RepeatNode() = default;
    RepeatNode(const RepeatNode&) = default;

    std::unique_ptr<Node> Clone() const override;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
