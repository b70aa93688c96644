#pragma once
// Reads behaviour-tree assets (JSON) into trees. Every fault of an asset is found here and
// reported as a TreeLoadError naming the asset and the node; a loaded tree never meets an
// empty slot or an unknown kind while it runs.
//
//   { "root": { "kind": "RootNode",
//               "child": { "kind": "SequencerNode",
//                          "children": [ { "kind": "WaitNode", "Duration": 0.5 },
//                                        { "kind": "DebugLogNode", "Message": "done" } ] } } }
//
// Every node names its "kind" (as registered in a NodeRegistry) and carries its authored
// fields; a root or decorator has one "child", a composite a list of "children". "Guid" and
// "GraphPosition" ([x, y]) are editor data and optional.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/NodeRegistry.h"
#include "gameplay/ai/bt/TreeLoadError.h"

namespace BehaviourTreeAI {

class BehaviourTreeLoader {
public:
    // Limits on what an asset may hold (the root counts as depth 1); the shipped trees are far
    // inside both.
    static constexpr int kMaxDepth = 24;
    static constexpr int kMaxNodes = 1024;

    // Parses `text` as the asset `assetName`.
    static std::unique_ptr<BehaviourTree> FromText(std::string_view text, const std::string& assetName,
                                                   const NodeRegistry& registry = NodeRegistry::Default());

    // Reads a file; the asset's name is the file's stem ("HiderTree" for "ai/HiderTree.json").
    static std::unique_ptr<BehaviourTree> FromFile(const std::filesystem::path& file,
                                                   const NodeRegistry& registry = NodeRegistry::Default());

    // Loads the tree asset `name` from `<assets>/ai/<name>.json` ("HiderTree"). Names are
    // letters, digits, '_' and '-'.
    static std::unique_ptr<BehaviourTree> Load(const std::string& name,
                                               const NodeRegistry& registry = NodeRegistry::Default());
    // The same from another assets folder.
    static std::unique_ptr<BehaviourTree> Load(const std::string& name,
                                               const std::filesystem::path& assetsDir,
                                               const NodeRegistry& registry = NodeRegistry::Default());
};

}  // namespace BehaviourTreeAI
