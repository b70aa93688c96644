#pragma once
// Tries its children in order every tick and passes on the first result that is not a
// failure. It keeps no memory of a running child: a higher child that stops failing takes
// over at once, and the child it replaced is left started.

#include "gameplay/ai/bt/CompositeNode.h"

namespace BehaviourTreeAI {

class SelectorNode : public CompositeNode {
public:
    SelectorNode() = default;
    SelectorNode(const SelectorNode&) = default;

    std::unique_ptr<Node> Clone() const override;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
