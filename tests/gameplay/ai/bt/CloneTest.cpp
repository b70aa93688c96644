// Cloning a tree for a unit: a deep copy with its own node state, every interactor wired to
// the unit's agent depth first, authored values carried over.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "TestNodes.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/RepeatNode.h"
#include "gameplay/ai/bt/SelectorNode.h"
#include "gameplay/ai/bt/SequencerNode.h"
#include "gameplay/ai/bt/WaitNode.h"

namespace {

using namespace bt_test;
using namespace BehaviourTreeAI;

// root > repeat > sequence [ A, selector [ (empty slot,) wait 2.5 ], condition > B, selector [ C ], plain ]
std::unique_ptr<BehaviourTree> MakeAsset(bool withHole = true) {
    auto tree = std::make_unique<BehaviourTree>();
    tree->Name = "Unit";
    tree->RootNode = std::make_unique<RootNode>();
    auto repeat = std::make_unique<RepeatNode>();
    auto sequence = std::make_unique<SequencerNode>();
    // Add() hands back the node it has just taken over, typed as its own kind, so its fields can
    // be set in the same line. The script keeps A at R, so a ticked tree does not get past it.
    sequence->Add(std::make_unique<InteractorAction>("A"))->script = {R};
    auto holed = std::make_unique<SelectorNode>();
    // The hole goes in first, which makes the wait child 1; without the hole it is child 0.
    if (withHole) holed->Children.push_back(nullptr);
    holed->Add(std::make_unique<WaitNode>())->Duration = 2.5f;
    sequence->Add(std::move(holed));
    auto condition = std::make_unique<FlagCondition>();
    condition->Child = std::make_unique<InteractorAction>("B");
    sequence->Add(std::move(condition));
    sequence->Add(std::make_unique<SelectorNode>())->Add(std::make_unique<InteractorAction>("C"));
    sequence->Add(std::make_unique<ScriptedAction>());
    repeat->Child = std::move(sequence);
    tree->RootNode->Child = std::move(repeat);
    return tree;
}

// The pointers belong to the tree and are good only while it lives. Empty slots do not appear in
// the list.
std::vector<Node*> AllNodes(BehaviourTree& tree) {
    std::vector<Node*> nodes;
    BehaviourTree::Traverse(tree.RootNode.get(), [&](Node& node) { nodes.push_back(&node); });
    return nodes;
}

// The labels sit at different depths: A directly in the sequence, B under a condition, C in a
// nested selector. The order A, B, C therefore shows that each branch is finished before the next
// begins.
TEST(TreeClone, EveryInteractorGetsTheAgentDepthFirst) {
    auto asset = MakeAsset();
    RecordingAgent agent;
    auto clone = asset->Clone(&agent);

    EXPECT_EQ(agent.wired, (std::vector<std::string>{"A", "B", "C"}));
    for (Node* node : AllNodes(*clone)) {
        if (auto* interactor = dynamic_cast<InteractorAction*>(node)) {
            EXPECT_EQ(interactor->agent, &agent);
        }
    }
    // The asset is only a pattern; an agent left in it would be shared by every unit cloned from
    // it.
    for (Node* node : AllNodes(*asset)) {
        if (auto* interactor = dynamic_cast<InteractorAction*>(node)) {
            EXPECT_EQ(interactor->agent, nullptr);
        }
    }
}

TEST(TreeClone, ClonesShareNoNodes) {
    auto asset = MakeAsset();
    RecordingAgent first, second;
    auto a = asset->Clone(&first);
    auto b = asset->Clone(&second);

    const auto assetNodes = AllNodes(*asset), aNodes = AllNodes(*a), bNodes = AllNodes(*b);
    ASSERT_EQ(aNodes.size(), assetNodes.size());
    ASSERT_EQ(bNodes.size(), assetNodes.size());
    // The set starts with the asset's nodes, and insert() reports false for a pointer already in
    // it. So a is checked against the asset, and b against both.
    std::set<Node*> seen(assetNodes.begin(), assetNodes.end());
    for (Node* node : aNodes) EXPECT_TRUE(seen.insert(node).second);
    for (Node* node : bNodes) EXPECT_TRUE(seen.insert(node).second);
    for (std::size_t i = 0; i < assetNodes.size(); ++i) {
        EXPECT_EQ(NodeKindName(*aNodes[i]), NodeKindName(*assetNodes[i])) << "node " << i;
    }
    // The empty slot is kept as it was, and authored values carry over.
    auto* holed = static_cast<SelectorNode*>(BehaviourTree::GetChildren(aNodes[2])[1]);
    // aNodes[2] is the sequence, after root and repeat, and its child 1 is the selector with the
    // hole.
    ASSERT_EQ(holed->Children.size(), 2u);
    EXPECT_EQ(holed->Children[0], nullptr);
    EXPECT_FLOAT_EQ(static_cast<WaitNode*>(holed->Children[1].get())->Duration, 2.5f);
    EXPECT_EQ(first.wired, second.wired);
}

TEST(TreeClone, TickingACloneChangesNeitherAssetNorOtherClone) {
    // Without the hole, since this tree is ticked and not only copied.
    auto asset = MakeAsset(false);
    // A null agent is accepted when cloning; this test needs only the nodes' own state.
    auto a = asset->Clone(nullptr);
    auto b = asset->Clone(nullptr);
    for (int frame = 0; frame < 3; ++frame) a->Tick();

    auto first = [](BehaviourTree& tree) {
        for (Node* node : AllNodes(tree))
            if (auto* action = dynamic_cast<InteractorAction*>(node); action && action->label == "A")
                return action;
        // The cast gives both returns the same pointer type, which the lambda needs to deduce its
        // result.
        return static_cast<InteractorAction*>(nullptr);
    };
    // Three ticks give three updates of A, which is still started: the running state lives in the
    // clone's nodes alone.
    EXPECT_EQ(first(*a)->updates, 3);
    EXPECT_TRUE(first(*a)->IsStart);
    for (BehaviourTree* untouched : {asset.get(), b.get()}) {
        EXPECT_EQ(first(*untouched)->updates, 0);
        for (Node* node : AllNodes(*untouched)) {
            EXPECT_FALSE(node->IsStart) << NodeKindName(*node);
            EXPECT_EQ(node->State, R);
        }
    }
}

// A kind derived from a concrete kind that forgets its own Clone() would be cut down to its
// base in the copy; cloning refuses instead.
class ForgetfulWait : public WaitNode {
public:
    // The value that a copy made as a plain WaitNode would lose.
    int extra = 7;
};

TEST(TreeClone, KindWithoutItsOwnCloneIsRefused) {
    BehaviourTree tree;
    tree.RootNode = std::make_unique<RootNode>();
    // Placed below the root, so the refusal has to come from cloning a child.
    tree.RootNode->Child = std::make_unique<ForgetfulWait>();
    EXPECT_THROW(tree.Clone(nullptr), std::logic_error);
}

TEST(TreeClone, GetChildrenByKind) {
    auto asset = MakeAsset();
    Node* root = asset->RootNode.get();
    Node* repeat = asset->RootNode->Child.get();
    const auto sequence = BehaviourTree::GetChildren(repeat);
    ASSERT_EQ(BehaviourTree::GetChildren(root), std::vector<Node*>{repeat});
    ASSERT_EQ(sequence.size(), 1u);
    const auto sequenceChildren = BehaviourTree::GetChildren(sequence[0]);
    // A, the selector with the hole, the condition, the selector with C, and the plain action.
    EXPECT_EQ(sequenceChildren.size(), 5u);
    EXPECT_TRUE(BehaviourTree::GetChildren(sequenceChildren[0]).empty());   // an action
    EXPECT_EQ(BehaviourTree::GetChildren(sequenceChildren[1]).size(), 2u);  // holes included
    // A single-child node without its child gives an empty list, not a list with a null in it,
    // unlike the selector's holes above.
    RepeatNode lonely;
    EXPECT_TRUE(BehaviourTree::GetChildren(&lonely).empty());
}

}  // namespace
