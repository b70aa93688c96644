#pragma once
// A leaf of a behaviour tree: the game's AI tasks and the small utility nodes derive from it.

#include "gameplay/ai/bt/Node.h"

namespace BehaviourTreeAI {

class ActionNode : public Node {
protected:
    ActionNode() = default;
    ActionNode(const ActionNode&) = default;
};

}  // namespace BehaviourTreeAI
