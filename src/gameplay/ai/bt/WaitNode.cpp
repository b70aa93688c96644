#include "gameplay/ai/bt/WaitNode.h"

#include "engine/core/Time.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> WaitNode::Clone() const { return std::make_unique<WaitNode>(*this); }

void WaitNode::OnStart() { _startTime = engine::Time::time(); }

Node::NodeState WaitNode::OnUpdate() {
    // A small slack so that a wait of exactly N frames ends on frame N despite rounding
    // (the duration is a float, the clock a sum of frame times).
    constexpr double slack = 1e-6;
    const double elapsed = engine::Time::time() - _startTime;
    return elapsed + slack >= static_cast<double>(Duration) ? NodeState::Success : NodeState::Running;
}

}  // namespace BehaviourTreeAI
