#pragma once
// Ticks its children in order every tick and stops at the first failure. A running child does
// not hold the sequence up: the children after it are still ticked in the same frame, and the
// sequence reports Running once it got to its end. The game's trees are authored for this:
// quick checks first, at most one long-running task, which may be followed by more checks.

#include "gameplay/ai/bt/CompositeNode.h"

namespace BehaviourTreeAI {

class SequencerNode : public CompositeNode {
public:
    SequencerNode() = default;
    SequencerNode(const SequencerNode&) = default;

    std::unique_ptr<Node> Clone() const override;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;
};

}  // namespace BehaviourTreeAI
