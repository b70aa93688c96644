#pragma once
// Succeeds once `Duration` seconds of game time have passed since it started.

#include "gameplay/ai/bt/ActionNode.h"

namespace BehaviourTreeAI {

class WaitNode : public ActionNode {
public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = default;

    std::unique_ptr<Node> Clone() const override;

    float Duration = 1.0f;  // seconds, authored

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    double _startTime = 0.0;
};

}  // namespace BehaviourTreeAI
