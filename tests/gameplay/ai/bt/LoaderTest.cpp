// Tree assets: what a valid asset turns into, and every way an asset can be wrong, each caught
// while loading with the asset and the node named.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestNodes.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"
#include "gameplay/ai/bt/DebugLogNode.h"
#include "gameplay/ai/bt/RepeatNode.h"
#include "gameplay/ai/bt/SelectorNode.h"
#include "gameplay/ai/bt/SequencerNode.h"
#include "gameplay/ai/bt/WaitNode.h"

namespace {

using namespace bt_test;
using namespace BehaviourTreeAI;

// Feeds the tree loader fixture files and JSON built in code, then checks either the tree that
// comes out or the TreeLoadError thrown instead. Kinds beyond the built-in ones come from a
// NodeRegistry, whose factories make a node and fill it from its NodeFields. A table of broken
// fixtures and a table of oversized trees share one pattern: load, expect the throw, compare node
// path and problem. Node paths start at "root" and grow by ".child" or ".children[i]", with i
// counted from zero.
const std::filesystem::path kFixtures = std::filesystem::path(HS_SOURCE_DIR) / "tests/gameplay/ai/bt/fixtures";

// A game task as the game registers one: a kind name and the fields it reads.
class Patrol : public ScriptedAction {
public:
    Patrol() : ScriptedAction({R}) {}
    Patrol(const Patrol&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<Patrol>(*this); }
    float speed = 1.0f;
    bool loop = false;
    int laps = 0;
};

// Each read passes the member's own initial value as its second argument, so the defaults stay
// written in Patrol alone. The kind name must match the asset's "kind" text.
NodeRegistry RegistryWithPatrol() {
    NodeRegistry registry;
    registry.Register("Patrol", [](NodeFields& fields) -> std::unique_ptr<Node> {
        auto node = std::make_unique<Patrol>();
        node->speed = fields.Float("Speed", node->speed);
        node->loop = fields.Bool("Loop", node->loop);
        node->laps = fields.Int("Laps", node->laps);
        return node;
    });
    return registry;
}

TEST(TreeLoader, ValidAssetBuildsTheAuthoredTree) {
    const NodeRegistry registry = RegistryWithPatrol();
    auto tree = BehaviourTreeLoader::FromFile(kFixtures / "valid.json", registry);

    // The tree takes its name from the file without the extension: valid.json gives "valid".
    EXPECT_EQ(tree->Name, "valid");
    EXPECT_EQ(tree->GraphPosition, glm::vec2(10, 20));
    EXPECT_EQ(tree->RootNode->Guid, "root-guid");
    EXPECT_EQ(tree->RootNode->GraphPosition, glm::vec2(0, -120));
    auto* repeat = dynamic_cast<RepeatNode*>(tree->RootNode->Child.get());
    // The ASSERT checks end the test when a cast gives null or the child count is off, so the
    // lines after them can dereference and index freely.
    ASSERT_NE(repeat, nullptr);
    auto* sequence = dynamic_cast<SequencerNode*>(repeat->Child.get());
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->Children.size(), 4u);
    auto* wait = dynamic_cast<WaitNode*>(sequence->Children[0].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->Duration, 0.25f);
    auto* patrol = dynamic_cast<Patrol*>(sequence->Children[1].get());
    ASSERT_NE(patrol, nullptr);
    EXPECT_FLOAT_EQ(patrol->speed, 3.5f);
    EXPECT_TRUE(patrol->loop);
    EXPECT_EQ(patrol->laps, 2);
    auto* selector = dynamic_cast<SelectorNode*>(sequence->Children[2].get());
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->Children.empty());
    auto* log = dynamic_cast<DebugLogNode*>(sequence->Children[3].get());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Message, "lap done");
    // The empty selector fails, which ends the sequence in Failure before the log node is reached.
    // Running therefore comes from the RepeatNode, which keeps going whatever its child returned.
    EXPECT_EQ(tree->Tick(), R);
}

TEST(TreeLoader, GameKindsAreKnownOnlyOnceRegistered) {
    EXPECT_FALSE(NodeRegistry().Contains("Patrol"));
    try {
        BehaviourTreeLoader::FromFile(kFixtures / "valid.json", NodeRegistry());
        // FAIL records the failure and returns from the test; it doesn't throw, so the catch below
        // can't swallow it.
        FAIL() << "loaded a tree with an unregistered kind";
    } catch (const TreeLoadError& e) {
        // Root, then the repeat, then the sequence, then its second child. No "(Patrol)" follows
        // the path, unlike faults in a node whose kind is known, such as "root.child (WaitNode)".
        EXPECT_EQ(e.nodePath(), "root.child.child.children[1]");
        EXPECT_EQ(e.problem(), "unknown node kind \"Patrol\"");
    }
}

// The node path is compared whole, including any kind in brackets, while the problem only has to
// contain the given text.
struct BadAsset {
    const char* file;
    const char* nodePath;  // "" for faults of the whole file
    const char* problem;   // a part of the problem's text
};

// Lets gtest print a failing case by its file name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const BadAsset& c) { return out << c.file; }

class BadTreeAsset : public testing::TestWithParam<BadAsset> {};

TEST_P(BadTreeAsset, FailsToLoadNamingAssetAndNode) {
    const BadAsset& c = GetParam();
    const std::string asset = std::filesystem::path(c.file).stem().string();
    try {
        // The registry is empty, so these fixtures can use built-in kinds only; any other kind
        // would fail as unknown before the intended fault.
        BehaviourTreeLoader::FromFile(kFixtures / (asset + ".json"), NodeRegistry());
        FAIL() << "loaded";
    } catch (const TreeLoadError& e) {
        EXPECT_EQ(e.asset(), asset);
        EXPECT_EQ(e.nodePath(), c.nodePath);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        const std::string text = e.what();
        EXPECT_NE(text.find("\"" + asset + "\""), std::string::npos) << text;
        // For whole-file faults nodePath is "", which find locates at position 0, so this check
        // holds trivially and the exact comparison above does the work.
        EXPECT_NE(text.find(c.nodePath), std::string::npos) << text;
    }
}

// The file name doubles as the test's name, so it must be unique and made of letters, digits and
// underscores. The missing_file row works only while no fixture of that name exists.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadTreeAsset,
    testing::Values(
        BadAsset{"unknown_kind", "root.child.children[1]", "unknown node kind \"Jump\""},
        BadAsset{"root_without_child", "root (RootNode)", "the root has no child"},
        BadAsset{"empty_slot", "root.child.children[1]", "empty slot in the children of SequencerNode"},
        BadAsset{"malformed", "", "malformed JSON at line 2"},
        BadAsset{"decorator_without_child", "root.child (RepeatNode)", "needs a \"child\""},
        BadAsset{"misspelt_field", "root.child (WaitNode)", "unknown field \"Duraton\""},
        BadAsset{"wrong_field_type", "root.child (WaitNode)", "\"Duration\" must be a number"},
        BadAsset{"negative_duration", "root.child (WaitNode)", "\"Duration\" must not be negative"},
        BadAsset{"root_not_root", "root (SelectorNode)", "the tree's root must be a RootNode"},
        BadAsset{"nested_root", "root.child.child (RootNode)", "can only be the tree's root"},
        BadAsset{"action_with_children", "root.child (WaitNode)", "takes no children"},
        BadAsset{"node_without_kind", "root.child", "the node has no \"kind\""},
        BadAsset{"no_root", "", "the asset has no \"root\""}, BadAsset{"missing_file", "", "cannot read"}),
    [](const testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.file); });

// Patrol is registered so that valid.json would load if a name got through; the test would then
// report "loaded" instead of stumbling on an unknown kind.
TEST(TreeLoader, AssetNamesCannotLeaveTheTreeFolder) {
    // "../../valid" would reach fixtures/valid.json from fixtures/x/ai/.
    const std::filesystem::path dir = kFixtures / "x";
    for (const char* name : {"../../valid", "", "a/b", "valid.json", "valid\n"}) {
        try {
            BehaviourTreeLoader::Load(name, dir, RegistryWithPatrol());
            // ADD_FAILURE doesn't return, so the remaining names are still tried.
            ADD_FAILURE() << "loaded " << name;
        } catch (const TreeLoadError& e) {
            EXPECT_EQ(e.problem(), "not a valid tree asset name") << name;
        }
    }
}

// The loader turns the factory's runtime_error into a TreeLoadError, keeping its text after "could
// not be made: ". The kind is in the path because the registry knew it.
TEST(TreeLoader, AFactoryThatThrowsIsReportedAtItsNode) {
    NodeRegistry registry;
    registry.Register("Broken",
                      [](NodeFields&) -> std::unique_ptr<Node> { throw std::runtime_error("no level"); });
    try {
        BehaviourTreeLoader::FromText(R"({"root":{"kind":"RootNode","child":{"kind":"Broken"}}})", "t",
                                      registry);
        FAIL() << "loaded";
    } catch (const TreeLoadError& e) {
        EXPECT_EQ(e.nodePath(), "root.child (Broken)");
        EXPECT_EQ(e.problem(), "could not be made: no level");
    }
}

}  // namespace

namespace {

// RootNode over `decorators` nested RepeatNodes over one WaitNode.
std::string DeepTree(int decorators) {
    // The tree has decorators + 2 nodes, all on one path. The first loop opens one object per
    // decorator and the second closes them; the final "}}" closes the RootNode and the outer
    // object.
    std::string text = R"({"root":{"kind":"RootNode","child":)";
    for (int i = 0; i < decorators; ++i) text += R"({"kind":"RepeatNode","child":)";
    text += R"({"kind":"WaitNode","Duration":1})";
    for (int i = 0; i < decorators; ++i) text += "}";
    return text + "}}";
}

// RootNode over one SequencerNode with `leaves` WaitNodes.
std::string WideTree(int leaves) {
    // The tree has leaves + 2 nodes but is only three deep, so it reaches the node limit without
    // touching the depth limit.
    std::string text = R"({"root":{"kind":"RootNode","child":{"kind":"SequencerNode","children":[)";
    // The comma goes before each leaf except the first. Wrapping it in std::string is needed
    // because two literals can't be joined with +.
    for (int i = 0; i < leaves; ++i) text += std::string(i ? "," : "") + R"({"kind":"WaitNode","Duration":1})";
    return text + "]}}}";
}

// Path of the node at the given depth, counting the root as 1: ChildPath(3) is "root.child.child".
std::string ChildPath(int depth) {
    std::string path = "root";
    for (int i = 1; i < depth; ++i) path += ".child";
    return path;
}

}  // namespace

// Depth and size limits: the error names the node where the limit was passed, and a tree at
// the limit still loads.
TEST(TreeLoader, DeepOrHugeTreesAreRefusedAtTheNodeThatPassesTheLimit) {
    // With a depth limit of 24, DeepTree(22) has exactly 24 nodes and loads, while DeepTree(23)
    // fails at its 25th. With 1024 nodes allowed, WideTree(1023) makes 1025 and the last leaf,
    // children[1022], is named. The expected texts spell out 24 and 1024, so they must change
    // along with the constants.
    const int depth = BehaviourTreeLoader::kMaxDepth, nodes = BehaviourTreeLoader::kMaxNodes;
    struct Case {
        const char* name;
        std::string text;
        std::string nodePath;  // "" with a problem: refused before the tree is read
        const char* problem;   // nullptr: loads
    } cases[] = {
        {"at the depth limit", DeepTree(depth - 2), "", nullptr},
        {"one deeper", DeepTree(depth - 1), ChildPath(depth + 1), "nested deeper than 24 nodes"},
        {"a hundred thousand deep", DeepTree(100000), "", "nested deeper than 64 levels"},
        {"at the node limit", WideTree(nodes - 2), "", nullptr},
        {"one node more", WideTree(nodes - 1), "root.child.children[" + std::to_string(nodes - 2) + "]",
         "more than 1024 nodes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without a problem sit exactly on a limit and must load, which catches a limit set
        // one too low.
        if (!c.problem) {
            EXPECT_NO_THROW(BehaviourTreeLoader::FromText(c.text, "Big", NodeRegistry()));
            continue;
        }
        try {
            BehaviourTreeLoader::FromText(c.text, "Big", NodeRegistry());
            ADD_FAILURE() << "loaded";
        } catch (const TreeLoadError& e) {
            EXPECT_EQ(e.nodePath(), c.nodePath);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}
