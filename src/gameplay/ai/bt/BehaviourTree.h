#pragma once
// A behaviour tree: an authored asset, and the private copy of it that one unit runs.

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/ai/bt/CompositeNode.h"
#include "gameplay/ai/bt/DecoratorNode.h"
#include "gameplay/ai/bt/Node.h"
#include "gameplay/ai/bt/RootNode.h"

namespace BehaviourTreeAI {

class AgentAI;

class BehaviourTree {
public:
    BehaviourTree() = default;
    BehaviourTree(const BehaviourTree&) = delete;
    BehaviourTree& operator=(const BehaviourTree&) = delete;

    // Ticks the root while the tree is running; once the root returns Success or Failure the
    // tree is finished and stays so. Returns the tree's state.
    Node::NodeState Tick();

    // A deep copy with its own nodes, in which every node that implements IBrainInteractor
    // has received `agentBrain`.
    std::unique_ptr<BehaviourTree> Clone(AgentAI* agentBrain) const;

    // The node's children: none for a leaf, the composite's list, or the one child of a
    // decorator or root if it has one.
    static std::vector<Node*> GetChildren(Node* node);

    // Calls `visit` on `node` and then on its descendants, depth first in child order.
    // An empty child slot ends that branch.
    template <class Visit>
    static void Traverse(Node* node, Visit&& visit);

    Node::NodeState treeState() const { return _treeState; }

    std::unique_ptr<BehaviourTreeAI::RootNode> RootNode;
    std::string Name;               // the asset's name, for messages
    glm::vec2 GraphPosition{0.0f};  // tree editor data

private:
    Node::NodeState _treeState = Node::NodeState::Running;
};

template <class Visit>
void BehaviourTree::Traverse(Node* node, Visit&& visit) {
    if (node == nullptr) return;
    visit(*node);
    if (auto* root = dynamic_cast<BehaviourTreeAI::RootNode*>(node)) {
        Traverse(root->Child.get(), visit);
    } else if (auto* decorator = dynamic_cast<DecoratorNode*>(node)) {
        Traverse(decorator->Child.get(), visit);
    } else if (auto* composite = dynamic_cast<CompositeNode*>(node)) {
        for (auto& child : composite->Children) Traverse(child.get(), visit);
    }
}

}  // namespace BehaviourTreeAI
