// How the node kinds tick: the start / stop bookkeeping, the sequencer that goes on past a
// running child, the selector without memory, repeat, condition, and a finished tree.

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestNodes.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/NewActionNode.h"
#include "gameplay/ai/bt/NewConditionNode.h"
#include "gameplay/ai/bt/RepeatNode.h"
#include "gameplay/ai/bt/SelectorNode.h"
#include "gameplay/ai/bt/SequencerNode.h"

namespace {

using namespace bt_test;
using namespace BehaviourTreeAI;

struct ChildAfter {
    int starts, updates, stops;
    bool started;
};

struct CompositeCase {
    const char* name;
    bool selector;                             // else a sequencer
    std::vector<std::vector<Result>> scripts;  // one per child
    std::vector<Result> results;               // the composite's result, frame by frame
    std::vector<ChildAfter> children;          // each child after the last frame
};

std::ostream& operator<<(std::ostream& out, const CompositeCase& c) { return out << c.name; }

class CompositeTick : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeTick, ResultsAndChildBookkeeping) {
    const CompositeCase& c = GetParam();
    std::unique_ptr<CompositeNode> composite;
    if (c.selector)
        composite = std::make_unique<SelectorNode>();
    else
        composite = std::make_unique<SequencerNode>();
    std::vector<ScriptedAction*> children;
    for (const auto& script : c.scripts)
        children.push_back(composite->Add(std::make_unique<ScriptedAction>(script)));

    for (std::size_t frame = 0; frame < c.results.size(); ++frame) {
        EXPECT_EQ(NodeStateName(composite->Tick()), NodeStateName(c.results[frame])) << "frame " << frame + 1;
    }
    ASSERT_EQ(children.size(), c.children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        EXPECT_EQ(children[i]->starts, c.children[i].starts);
        EXPECT_EQ(children[i]->updates, c.children[i].updates);
        EXPECT_EQ(children[i]->stops, c.children[i].stops);
        EXPECT_EQ(children[i]->IsStart, c.children[i].started);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeTick,
    testing::Values(
        // A running task followed by an action: both ticked every frame; the action finishes
        // (starts and stops) each frame while the task keeps running.
        CompositeCase{"SequenceTicksPastRunningChild",
                      false,
                      {{R}, {S}},
                      {R, R, R},
                      {{1, 3, 0, true}, {3, 3, 3, false}}},
        // Two running children are both ticked each frame.
        CompositeCase{
            "SequenceTicksEveryRunningChild", false, {{R}, {R}}, {R, R}, {{1, 2, 0, true}, {1, 2, 0, true}}},
        // The second child fails while the first runs: Failure, and the first stays started.
        CompositeCase{"SequenceFailureLeavesRunningChildStarted",
                      false,
                      {{R}, {S, F}},
                      {R, F},
                      {{1, 2, 0, true}, {2, 2, 2, false}}},
        // A failure ends the pass: later children are not ticked.
        CompositeCase{"SequenceStopsAtFirstFailure",
                      false,
                      {{S}, {F}, {S}},
                      {F, F},
                      {{2, 2, 2, false}, {2, 2, 2, false}, {0, 0, 0, false}}},
        CompositeCase{"SequenceAllSucceed", false, {{S}, {S}}, {S}, {{1, 1, 1, false}, {1, 1, 1, false}}},
        CompositeCase{"SequenceWithoutChildrenSucceeds", false, {}, {S}, {}},
        // The first child fails and the second runs; then the first succeeds: Success, and the
        // second is left started (never stopped).
        CompositeCase{
            "SelectorHigherChildTakesOver", true, {{F, S}, {R}}, {R, S}, {{2, 2, 2, false}, {1, 1, 0, true}}},
        // A running child hides the ones after it.
        CompositeCase{
            "SelectorStopsAtRunningChild", true, {{R}, {S}}, {R, R}, {{1, 2, 0, true}, {0, 0, 0, false}}},
        CompositeCase{"SelectorAllFail", true, {{F}, {F}}, {F}, {{1, 1, 1, false}, {1, 1, 1, false}}},
        CompositeCase{"SelectorWithoutChildrenFails", true, {}, {F}, {}}),
    [](const testing::TestParamInfo<CompositeCase>& info) { return std::string(info.param.name); });

TEST(NodeTick, NodeRecordsStateAndStartFlag) {
    ScriptedAction node({R, R, F});
    EXPECT_EQ(node.Tick(), R);
    EXPECT_TRUE(node.IsStart);
    EXPECT_EQ(node.State, R);
    EXPECT_EQ(node.Tick(), R);
    EXPECT_EQ(node.Tick(), F);
    EXPECT_FALSE(node.IsStart);
    EXPECT_EQ(node.State, F);
    EXPECT_EQ(node.starts, 1);
    EXPECT_EQ(node.stops, 1);
}

TEST(NodeTick, RepeatRestartsAFinishedChildOnTheNextFrame) {
    RepeatNode repeat;
    repeat.Child = std::make_unique<ScriptedAction>(std::vector<Result>{R, S, R});
    auto* child = static_cast<ScriptedAction*>(repeat.Child.get());

    EXPECT_EQ(repeat.Tick(), R);
    EXPECT_EQ(repeat.Tick(), R);  // child finished and stopped itself
    EXPECT_EQ(child->stops, 1);
    EXPECT_FALSE(child->IsStart);
    EXPECT_EQ(repeat.Tick(), R);  // started again
    EXPECT_EQ(child->starts, 2);
    EXPECT_TRUE(child->IsStart);
}

TEST(NodeTick, ConditionGuardsItsChild) {
    FlagCondition condition;
    condition.Child = std::make_unique<ScriptedAction>(std::vector<Result>{R});
    auto* child = static_cast<ScriptedAction*>(condition.Child.get());

    EXPECT_EQ(condition.Tick(), R);
    condition.flag = false;
    EXPECT_EQ(condition.Tick(), F);
    EXPECT_EQ(child->updates, 1);  // not ticked while the condition fails
    EXPECT_TRUE(child->IsStart);   // and not stopped either
}

TEST(NodeTick, NewConditionLetsItsChildThroughThreeTimes) {
    RepeatNode repeat;
    auto condition = std::make_unique<NewConditionNode>();
    condition->Child = std::make_unique<ScriptedAction>(std::vector<Result>{S});
    auto* child = static_cast<ScriptedAction*>(condition->Child.get());
    auto* cond = condition.get();
    repeat.Child = std::move(condition);

    for (int frame = 0; frame < 6; ++frame) repeat.Tick();
    EXPECT_EQ(child->updates, 3);
    EXPECT_EQ(cond->count, 6);  // it stops every frame, the three blocked ones too
    EXPECT_EQ(cond->State, F);
}

TEST(NodeTick, NewActionNodeIsNotImplemented) {
    NewActionNode node;
    EXPECT_THROW(node.Tick(), std::logic_error);
}

struct TreeEndCase {
    const char* name;
    std::vector<Result> script;
    Result end;
    int framesToEnd;
};

std::ostream& operator<<(std::ostream& out, const TreeEndCase& c) { return out << c.name; }

class FinishedTree : public testing::TestWithParam<TreeEndCase> {};

TEST_P(FinishedTree, StaysFinished) {
    const TreeEndCase& c = GetParam();
    BehaviourTree tree;
    tree.RootNode = std::make_unique<RootNode>();
    tree.RootNode->Child = std::make_unique<ScriptedAction>(c.script);
    auto* child = static_cast<ScriptedAction*>(tree.RootNode->Child.get());

    for (int frame = 1; frame < c.framesToEnd; ++frame) EXPECT_EQ(tree.Tick(), R);
    EXPECT_EQ(tree.Tick(), c.end);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(tree.Tick(), c.end);
    EXPECT_EQ(tree.treeState(), c.end);
    EXPECT_EQ(child->updates, c.framesToEnd);
    EXPECT_EQ(child->stops, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishedTree,
                         testing::Values(TreeEndCase{"SuccessAtOnce", {S}, S, 1},
                                         TreeEndCase{"FailureAfterRunning", {R, R, F, R}, F, 3}),
                         [](const testing::TestParamInfo<TreeEndCase>& info) {
                             return std::string(info.param.name);
                         });

// Trees put together in code can still have holes; ticking one is an error, not a crash.
TEST(NodeTick, HolesInAHandBuiltTreeThrowWhenReached) {
    BehaviourTree noChild;
    noChild.RootNode = std::make_unique<RootNode>();
    EXPECT_THROW(noChild.Tick(), std::logic_error);

    BehaviourTree noRoot;
    EXPECT_THROW(noRoot.Tick(), std::logic_error);

    SequencerNode sequence;
    sequence.Add(std::make_unique<ScriptedAction>());
    sequence.Children.push_back(nullptr);
    EXPECT_THROW(sequence.Tick(), std::logic_error);

    RepeatNode repeat;
    EXPECT_THROW(repeat.Tick(), std::logic_error);
}

}  // namespace
