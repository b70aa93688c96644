// Six units' trees of about 25 nodes each, ticked once per frame as the runners do: the time
// of one frame, and the heap allocations it makes (there must be none).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/AgentAI.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"
#include "gameplay/ai/bt/IBrainInteractor.h"
#include "support/AllocationCounter.h"


namespace {

using namespace BehaviourTreeAI;
using Result = Node::NodeState;

struct BenchAgent : AgentAI {
    int frame = 0;
};

// A stand-in task: runs for `period` frames of its agent's clock, then succeeds (or fails).
class TimedTask : public ActionNode, public IBrainInteractor {
public:
    TimedTask(int period, bool fails) : _period(period), _fails(fails) {}
    TimedTask(const TimedTask&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<TimedTask>(*this); }
    // The cast is unchecked, so a tree holding this task may only be given a BenchAgent. Until
    // this call the pointer is null, and both OnStart and OnUpdate use it without a test.
    void SetAgentBrain(AgentAI* agentAI) override { _agent = static_cast<BenchAgent*>(agentAI); }

protected:
    void OnStart() override { _startFrame = _agent->frame; }
    void OnStop() override {}
    Result OnUpdate() override {
        // Counted from the frame OnStart noted: with a period of 4 and a start at frame 10, frames
        // 10 to 13 return Running and frame 14 returns the result.
        if (_agent->frame - _startFrame < _period) return Result::Running;
        return _fails ? Result::Failure : Result::Success;
    }

private:
    BenchAgent* _agent = nullptr;
    int _period;
    bool _fails;
    int _startFrame = 0;
};

// A check that flips with its agent's clock.
class EveryNth : public ActionNode, public IBrainInteractor {
public:
    explicit EveryNth(int n) : _n(n) {}
    EveryNth(const EveryNth&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<EveryNth>(*this); }
    void SetAgentBrain(AgentAI* agentAI) override { _agent = static_cast<BenchAgent*>(agentAI); }

protected:
    void OnStart() override {}
    void OnStop() override {}
    // Holds no state between ticks: with n = 3 it succeeds on frame 6 and fails on 7 and 8. n must
    // not be zero, as it is the divisor.
    Result OnUpdate() override { return _agent->frame % _n == 0 ? Result::Success : Result::Failure; }

private:
    BenchAgent* _agent = nullptr;
    int _n;
};

// 25 nodes: root, repeat, 5 composites, 18 leaves, a few of them waits.
constexpr const char* kTree = R"({ "root": { "kind": "RootNode", "child": { "kind": "RepeatNode", "child":
  { "kind": "SelectorNode", "children": [
    { "kind": "Every3" },
    { "kind": "SequencerNode", "children": [
        { "kind": "Every2" }, { "kind": "Task" }, { "kind": "Every5" }, { "kind": "FailingTask" } ] },
    { "kind": "SequencerNode", "children": [
        { "kind": "Every7" }, { "kind": "WaitNode", "Duration": 0.2 }, { "kind": "Task" },
        { "kind": "SelectorNode", "children": [ { "kind": "Every2" }, { "kind": "Every3" }, { "kind": "Task" } ] } ] },
    { "kind": "SequencerNode", "children": [
        { "kind": "Task" }, { "kind": "Every5" }, { "kind": "WaitNode", "Duration": 1 }, { "kind": "Task" } ] },
    { "kind": "Task" }, { "kind": "FailingTask" }, { "kind": "Every7" }, { "kind": "Task" } ] } } } })";

NodeRegistry BenchRegistry() {
    NodeRegistry registry;
    registry.Register(
        "Task", [](NodeFields&) -> std::unique_ptr<Node> { return std::make_unique<TimedTask>(4, false); });
    registry.Register("FailingTask", [](NodeFields&) -> std::unique_ptr<Node> {
        return std::make_unique<TimedTask>(3, true);
    });
    for (int n : {2, 3, 5, 7}) {
        // n is captured by value because the factory is called later by the loader, when the loop
        // variable no longer exists.
        registry.Register("Every" + std::to_string(n), [n](NodeFields&) -> std::unique_ptr<Node> {
            return std::make_unique<EveryNth>(n);
        });
    }
    return registry;
}

void BM_TickSixUnits(benchmark::State& state) {
    const NodeRegistry registry = BenchRegistry();
    auto asset = BehaviourTreeLoader::FromText(kTree, "bench", registry);
    int nodes = 0;
    BehaviourTree::Traverse(asset->RootNode.get(), [&](Node&) { ++nodes; });

    // Sized once and never grown: each clone is handed its agent's address, which a reallocation
    // would leave dangling. Declared before the units, the agents also outlive the trees.
    std::vector<BenchAgent> agents(6);
    std::vector<std::unique_ptr<BehaviourTree>> units;
    const std::size_t beforeClones = bench::allocations();
    for (auto& agent : agents) units.push_back(asset->Clone(&agent));
    // Cloning has to allocate, since the leaves come from make_unique. An unchanged count
    // therefore means the counter sees nothing, and a zero from the loop below would prove
    // nothing.
    if (bench::allocations() == beforeClones) {
        state.SkipWithError("the allocation counter is not hooked in");
        return;
    }

    // Taken after the clones are built, so their cost is not charged to the frames.
    const std::size_t before = bench::allocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            ++agents[i].frame;
            benchmark::DoNotOptimize(units[i]->Tick());
        }
        ++frames;
    }
    const std::size_t allocations = bench::allocations() - before;
    state.counters["nodes_per_tree"] = nodes;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["allocs_total"] = static_cast<double>(allocations);
    // Judged on the total, not the average: one allocation in a million frames would show as
    // 0.000001 per frame, yet it still fails the run.
    if (allocations != 0) state.SkipWithError("ticking allocated");
}
BENCHMARK(BM_TickSixUnits);

}  // namespace

BENCHMARK_MAIN();
