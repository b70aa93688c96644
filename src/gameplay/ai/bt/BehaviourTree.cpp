/*
 * Runs a tree from its root, and copies it so that each unit has its own nodes bound to its own
 * agent.
 */
#include "gameplay/ai/bt/BehaviourTree.h"

#include <stdexcept>

#include "gameplay/ai/bt/IBrainInteractor.h"

namespace BehaviourTreeAI {

Node::NodeState BehaviourTree::Tick() {
    // A finished result sticks: the root is not ticked again once it has succeeded or failed.
    if (_treeState != Node::NodeState::Running) return _treeState;
    if (RootNode == nullptr) throw std::logic_error("behaviour tree '" + Name + "' has no root");
    _treeState = RootNode->Tick();
    return _treeState;
}

std::unique_ptr<BehaviourTree> BehaviourTree::Clone(AgentAI* agentBrain) const {
    auto copy = std::make_unique<BehaviourTree>();
    copy->Name = Name;
    copy->GraphPosition = GraphPosition;
    copy->_treeState = _treeState;
    if (RootNode != nullptr)
        copy->RootNode.reset(static_cast<BehaviourTreeAI::RootNode*>(RootNode->Clone().release()));
    // Copied nodes still hold the source's agent pointers, so every node that takes an agent is
    // rebound after the whole tree is copied.
    Traverse(copy->RootNode.get(), [agentBrain](Node& node) {
        if (auto* interactor = dynamic_cast<IBrainInteractor*>(&node)) interactor->SetAgentBrain(agentBrain);
    });
    return copy;
}

// Returns non-owning pointers, in order for a composite; a leaf or a null node gives an empty
// list.
std::vector<Node*> BehaviourTree::GetChildren(Node* node) {
    std::vector<Node*> children;
    if (auto* root = dynamic_cast<BehaviourTreeAI::RootNode*>(node)) {
        if (root->Child) children.push_back(root->Child.get());
    } else if (auto* decorator = dynamic_cast<DecoratorNode*>(node)) {
        if (decorator->Child) children.push_back(decorator->Child.get());
    } else if (auto* composite = dynamic_cast<CompositeNode*>(node)) {
        children.reserve(composite->Children.size());
        for (auto& child : composite->Children) children.push_back(child.get());
    }
    return children;
}

}  // namespace BehaviourTreeAI
