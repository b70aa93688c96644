/*
 * Logs each callback with its message; as the update always succeeds, one Tick() writes the start,
 * update and stop lines in that order.
 */
#include "gameplay/ai/bt/DebugLogNode.h"

#include "engine/core/Log.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> DebugLogNode::Clone() const { return std::make_unique<DebugLogNode>(*this); }

void DebugLogNode::OnStart() { engine::Log::Info("OnStart " + Message); }

void DebugLogNode::OnStop() { engine::Log::Info("OnStop " + Message); }

Node::NodeState DebugLogNode::OnUpdate() {
    engine::Log::Info("OnUpdate " + Message);
    return NodeState::Success;
}

}  // namespace BehaviourTreeAI
