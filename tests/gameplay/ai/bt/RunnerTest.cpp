// The runner on a unit's object: one tick per frame on its private copy, replaced by a new
// set-up; wait and log nodes on the engine's clock and log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/ai/bt/DebugLogNode.h"
#include "gameplay/ai/bt/SequencerNode.h"
#include "gameplay/ai/bt/WaitNode.h"

namespace {

using namespace bt_test;
using namespace BehaviourTreeAI;

// Runs trees through a BehaviourTreeRunner attached to a game object, with eng.Step() advancing
// the engine frame by frame. TreeOf takes a node and hangs it under a RootNode to make an asset;
// SetUp gives the runner its own copy of that asset, and FirstOf digs the copied node out so its
// counters can be read. The asset itself isn't ticked, so its counters stay at zero.
std::unique_ptr<BehaviourTree> TreeOf(std::unique_ptr<Node> child) {
    auto tree = std::make_unique<BehaviourTree>();
    tree->RootNode = std::make_unique<RootNode>();
    tree->RootNode->Child = std::move(child);
    return tree;
}

// The walk visits the whole tree, but the !found test keeps the first match. Returns null when no
// node is a T. The pointer belongs to the tree, so fetch it again after a new SetUp.
template <class T>
T* FirstOf(BehaviourTree& tree) {
    T* found = nullptr;
    BehaviourTree::Traverse(tree.RootNode.get(), [&](Node& node) {
        if (!found) found = dynamic_cast<T*>(&node);
    });
    return found;
}

class TreeRunner : public testing::Test {
protected:
    // Declared before runner because members are initialised in order: the engine must exist
    // before the game object is created.
    engine::Engine eng{engine::EngineOptions{}};
    BehaviourTreeRunner* runner = engine::GameObject::Create("Hider")->AddComponent<BehaviourTreeRunner>();
};

TEST_F(TreeRunner, TicksItsOwnCopyOncePerFrameUntilFinished) {
    auto asset = TreeOf(std::make_unique<InteractorAction>("task"));
    // The constructor takes only a label, so the script replaces the default single Success here,
    // before SetUp copies the node.
    static_cast<InteractorAction*>(asset->RootNode->Child.get())->script = {R, R, R, S};
    auto agent = std::make_shared<RecordingAgent>();

    eng.Step();  // nothing to run yet
    EXPECT_EQ(runner->GetTree(), nullptr);
    runner->SetUp(agent, *asset);
    ASSERT_NE(runner->GetTree(), nullptr);
    EXPECT_NE(runner->GetTree(), asset.get());
    EXPECT_EQ(runner->agentAI(), agent.get());
    // Checked before any further Step: the agent is handed to the nodes during SetUp, not on the
    // first tick.
    EXPECT_EQ(agent->wired, std::vector<std::string>{"task"});

    for (int frame = 0; frame < 6; ++frame) eng.Step();
    auto* task = FirstOf<InteractorAction>(*runner->GetTree());
    EXPECT_EQ(task->agent, agent.get());
    EXPECT_EQ(task->updates, 4);  // finished on the fourth frame, never ticked again
    EXPECT_EQ(runner->GetTree()->treeState(), S);
    EXPECT_EQ(FirstOf<InteractorAction>(*asset)->updates, 0);
}

TEST_F(TreeRunner, ANewSetUpDropsTheOldTreeWithoutStoppingIt) {
    auto asset = TreeOf(std::make_unique<InteractorAction>("task"));
    static_cast<InteractorAction*>(asset->RootNode->Child.get())->script = {R};
    auto first = std::make_shared<RecordingAgent>();
    runner->SetUp(first, *asset);
    eng.Step();
    eng.Step();
    EXPECT_EQ(FirstOf<InteractorAction>(*runner->GetTree())->updates, 2);

    auto second = std::make_shared<RecordingAgent>();
    runner->SetUp(second, *asset);
    eng.Step();
    EXPECT_TRUE(first->stopped.empty());  // the running task was dropped, not stopped
    EXPECT_EQ(runner->agentAI(), second.get());
    auto* task = FirstOf<InteractorAction>(*runner->GetTree());
    EXPECT_EQ(task->agent, second.get());
    // The second copy comes from the unticked asset, so it starts from zero instead of carrying on
    // from the old copy's two updates.
    EXPECT_EQ(task->starts, 1);
    EXPECT_EQ(task->updates, 1);
}

TEST_F(TreeRunner, WaitEndsOnceItsDurationOfGameTimeHasPassed) {
    auto wait = std::make_unique<WaitNode>();
    wait->Duration = 0.5f;
    auto asset = TreeOf(std::move(wait));
    eng.Step();
    runner->SetUp(nullptr, *asset);

    eng.Step();
    const double started = engine::Time::time();
    int frames = 1;
    // The cap of 120 frames keeps a wait that never ends from hanging the test.
    while (runner->GetTree()->treeState() == R && frames < 120) {
        eng.Step();
        ++frames;
    }
    EXPECT_EQ(runner->GetTree()->treeState(), S);
    EXPECT_NEAR(engine::Time::time() - started, 0.5, 1e-6);
    // The first frame starts the wait with nothing elapsed; 30 more steps of 1/60 s make up the
    // 0.5 s.
    EXPECT_EQ(frames, 31);  // started at 0 s, done at the first frame at 0.5 s
}

TEST_F(TreeRunner, DebugLogWritesStartUpdateAndStop) {
    std::vector<std::string> lines;
    // The sink sees other log lines too, so only those containing "hello" are kept.
    const auto sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("hello") != std::string_view::npos) lines.emplace_back(line);
    });
    auto log = std::make_unique<DebugLogNode>();
    log->Message = "hello";
    // The asset is a temporary that dies at the end of this statement, which works because the
    // runner ticks its own copy.
    runner->SetUp(nullptr, *TreeOf(std::move(log)));
    eng.Step();
    // A second frame shows that the finished tree logs nothing more.
    eng.Step();
    // The sink writes to the local lines vector by reference, so it must be gone before the test
    // returns.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(lines, (std::vector<std::string>{"OnStart hello", "OnUpdate hello", "OnStop hello"}));
}

}  // namespace
