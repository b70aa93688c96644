#pragma once
// Writes its message to the log on start, update and stop, and succeeds at once: a probe for
// following a tree while authoring it.

#include <string>

#include "gameplay/ai/bt/ActionNode.h"

namespace BehaviourTreeAI {

class DebugLogNode : public ActionNode {
public:
    DebugLogNode() = default;
    DebugLogNode(const DebugLogNode&) = default;

    std::unique_ptr<Node> Clone() const override;

    std::string Message;  // authored

protected:
    void OnStart() override;
    void OnStop() override;
    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
