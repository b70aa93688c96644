/*
 * An early Running is only remembered, so a later Failure still overrides it: Running, Success,
 * Failure gives Failure, while Running, Success, Success gives Running. An empty sequence
 * succeeds.
 */
#include "gameplay/ai/bt/SequencerNode.h"

namespace BehaviourTreeAI {

std::unique_ptr<Node> SequencerNode::Clone() const { return std::make_unique<SequencerNode>(*this); }

Node::NodeState SequencerNode::OnUpdate() {
    NodeState result = NodeState::Success;
    for (std::size_t i = 0; i < Children.size(); ++i) {
        switch (ChildAt(i).Tick()) {
            case NodeState::Failure:
                return NodeState::Failure;
            case NodeState::Running:
                result = NodeState::Running;
                break;
            case NodeState::Success:
                break;
        }
    }
    return result;
}

}  // namespace BehaviourTreeAI
