// The game's own tree assets load and run. The AI tasks stand in here as plain actions under
// their registered names; the tasks themselves are tested where they live.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestNodes.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"

namespace {

using namespace bt_test;
using namespace BehaviourTreeAI;

const std::filesystem::path kAssets = std::filesystem::path(HS_SOURCE_DIR) / "assets";
// The game's tasks and the fields the shipped trees author on them.
const std::map<std::string, std::vector<std::string>> kTasks = {
    {"CheckAlive", {}},
    {"CheckGameEnd", {}},
    {"CheckSafeToRescue", {"SeekerNear", "SightRange", "SightAngle"}},
    {"GoToRandomPosition", {}},
    {"GoToSafePosition", {}},
    {"GoToSavePlayer", {}},
    {"GoToNoise", {}},
    {"ChaseFootStep", {}},
    {"CallForHelp", {"FirstCall", "Interval"}},
    {"LookAround", {"Turn", "Speed"}}};

NodeRegistry WithStandInTasks(Result result) {
    NodeRegistry registry;
    for (const auto& [task, fields] : kTasks) {
        registry.Register(task, [task, fields, result](NodeFields& f) -> std::unique_ptr<Node> {
            for (const std::string& field : fields) f.Float(field, 0.0f);
            auto node = std::make_unique<InteractorAction>(task);
            node->script = {result};
            return node;
        });
    }
    return registry;
}

struct Shipped {
    const char* name;
    std::vector<std::string> tasks;  // depth first
};

std::ostream& operator<<(std::ostream& out, const Shipped& c) { return out << c.name; }

class ShippedTree : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedTree, LoadsWithTheGameTasksAndRunsForEver) {
    for (Result result : {R, S, F}) {
        const NodeRegistry registry = WithStandInTasks(result);
        auto asset = BehaviourTreeLoader::Load(GetParam().name, kAssets, registry);
        RecordingAgent agent;
        auto unit = asset->Clone(&agent);
        EXPECT_EQ(agent.wired, GetParam().tasks);
        for (int frame = 0; frame < 10; ++frame) ASSERT_EQ(unit->Tick(), R) << NodeStateName(result);
    }
    // Without the tasks registered the asset is refused at load time.
    EXPECT_THROW(BehaviourTreeLoader::Load(GetParam().name, kAssets, NodeRegistry()), TreeLoadError);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ShippedTree,
    testing::Values(
        Shipped{"HiderTree",
                {"CheckGameEnd", "CheckAlive", "CheckSafeToRescue", "GoToSavePlayer", "GoToSafePosition",
                 "CallForHelp"}},
        Shipped{"SeekerTree", {"CheckGameEnd", "LookAround", "GoToNoise", "ChaseFootStep", "GoToRandomPosition"}}),
    [](const testing::TestParamInfo<Shipped>& info) { return std::string(info.param.name); });

}  // namespace
