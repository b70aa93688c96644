/*
 * Clones through the copy constructor, so a copy also takes over the current `count`.
 */
#include "gameplay/ai/bt/NewConditionNode.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> NewConditionNode::Clone() const { return std::make_unique<NewConditionNode>(*this); }

}  // namespace BehaviourTreeAI
