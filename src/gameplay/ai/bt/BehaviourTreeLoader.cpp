/*
 * Turns a JSON tree asset into linked nodes, reporting the faults it finds as TreeLoadError.
 * Load() checks the name and builds the path, FromFile() reads the bytes, FromText() parses them,
 * and a TreeReader made for that one document walks it recursively. For each node the registry
 * supplies a factory, which reads the kind's own fields through NodeFields; the reader then
 * handles the editor data and the children itself. The tree is handed out only once the whole
 * document has passed.
 */
#include "gameplay/ai/bt/BehaviourTreeLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Paths.h"
#include "engine/json/JsonReader.h"
#include "gameplay/ai/bt/CompositeNode.h"
#include "gameplay/ai/bt/DecoratorNode.h"
#include "gameplay/ai/bt/NodeFields.h"
#include "gameplay/ai/bt/RootNode.h"

namespace BehaviourTreeAI {

namespace {

using nlohmann::json;

// Serves one document: `_nodes` keeps counting and is never reset. The asset name and registry are
// held by reference, so both must outlive the reader.
class TreeReader {
public:
    TreeReader(const std::string& asset, const NodeRegistry& registry) : _asset(asset), _registry(registry) {}

    std::unique_ptr<BehaviourTree> ReadTree(const json& document) {
        if (!document.is_object()) throw TreeLoadError(_asset, "", "the asset must be a JSON object");
        auto tree = std::make_unique<BehaviourTree>();
        tree->Name = _asset;
        // Runs before the search for "root", so a misspelt "Root" is reported by name rather than
        // as a missing root.
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "root" && it.key() != "GraphPosition") {
                throw TreeLoadError(_asset, "", "unknown top-level field \"" + it.key() + "\"");
            }
        }
        auto root = document.find("root");
        if (root == document.end() || root->is_null())
            throw TreeLoadError(_asset, "", "the asset has no \"root\"");
        // The empty path and kind make a bad position here a fault of the asset as a whole, not of
        // a node.
        if (auto position = document.find("GraphPosition"); position != document.end()) {
            tree->GraphPosition = ReadPosition(*position, "", "");
        }
        std::unique_ptr<Node> node = ReadNode(*root, "root", true, 1);
        // The static_cast holds only because ReadNode(), called with isTreeRoot true, throws
        // unless the node is a RootNode.
        tree->RootNode.reset(static_cast<RootNode*>(node.release()));
        return tree;
    }

private:
    // With a kind the place reads like "root.child (WaitNode)"; an empty kind leaves the bare
    // path, for faults found before the kind is established.
    [[noreturn]] void Fail(const std::string& path, const std::string& kind,
                           const std::string& problem) const {
        throw TreeLoadError(_asset, kind.empty() ? path : path + " (" + kind + ")", problem);
    }

    glm::vec2 ReadPosition(const json& value, const std::string& path, const std::string& kind) const {
        // The order matters: the elements are indexed only after the value is known to be an array
        // of two.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(path, kind, "field \"GraphPosition\" must be [x, y]");
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    // An absent "child" and a null one fail alike, so a decorator or root that loads has its child
    // set.
    std::unique_ptr<Node> ReadChild(const json& object, const std::string& path, const std::string& kind, int depth) {
        auto child = object.find("child");
        if (child == object.end() || child->is_null()) {
            Fail(path, kind,
                 kind == "RootNode" ? "the root has no child" : "a " + kind + " needs a \"child\"");
        }
        return ReadNode(*child, path + ".child", false, depth + 1);
    }

    // Builds the node at `path` and everything below it. The root comes in at depth 1, so a node
    // at depth 24 passes and one at depth 25 fails. The node count runs across all branches, and
    // both limits are tested before the node is made or its children are visited.
    std::unique_ptr<Node> ReadNode(const json& object, const std::string& path, bool isTreeRoot, int depth) {
        // Ticking, cloning and freeing a tree all walk it recursively: its size is bounded here.
        if (depth > BehaviourTreeLoader::kMaxDepth)
            Fail(path, "", "the tree is nested deeper than " + std::to_string(BehaviourTreeLoader::kMaxDepth) + " nodes");
        if (++_nodes > BehaviourTreeLoader::kMaxNodes)
            Fail(path, "", "the tree has more than " + std::to_string(BehaviourTreeLoader::kMaxNodes) + " nodes");
        if (!object.is_object()) Fail(path, "", "a node must be a JSON object");
        auto kindField = object.find("kind");
        if (kindField == object.end() || !kindField->is_string() || kindField->get<std::string>().empty()) {
            Fail(path, "", "the node has no \"kind\"");
        }
        const std::string kind = kindField->get<std::string>();
        const NodeRegistry::Factory* factory = _registry.Find(kind);
        if (factory == nullptr) Fail(path, "", "unknown node kind \"" + kind + "\"");

        NodeFields fields(object, _asset, path, kind);
        // These keys are handled by this reader, so they are marked before the unread check.
        // Marking "child" and "children" for every kind means a leaf carrying them is caught by
        // the last branch below instead.
        for (const char* key : {"kind", "child", "children", "Guid", "GraphPosition"}) fields.MarkRead(key);
        std::unique_ptr<Node> node;
        try {
            node = (*factory)(fields);
        } catch (const TreeLoadError&) {
            // Already names the asset and the node, so it passes unchanged; other exceptions from
            // a factory are wrapped to add that place.
            throw;
        } catch (const std::exception& e) {
            Fail(path, kind, std::string("could not be made: ") + e.what());
        }
        if (node == nullptr) Fail(path, kind, "could not be made: its factory returned nothing");
        // Must follow the factory call, because it is the factory's reads that mark fields. A
        // WaitNode with "Duraton" never has that key looked up, so it fails here.
        if (const std::string unread = fields.FirstUnread(); !unread.empty()) {
            Fail(path, kind, "unknown field \"" + unread + "\"");
        }

        if (auto guid = object.find("Guid"); guid != object.end()) {
            if (!guid->is_string()) Fail(path, kind, "field \"Guid\" must be a string");
            node->Guid = guid->get<std::string>();
        }
        if (auto position = object.find("GraphPosition"); position != object.end()) {
            node->GraphPosition = ReadPosition(*position, path, kind);
        }

        auto* root = dynamic_cast<RootNode*>(node.get());
        // Together these two checks allow exactly one RootNode, at the top; ReadTree() relies on
        // the first for its cast.
        if (isTreeRoot && root == nullptr) Fail(path, kind, "the tree's root must be a RootNode");
        if (!isTreeRoot && root != nullptr) Fail(path, kind, "a RootNode can only be the tree's root");

        const bool hasChild = object.contains("child");
        const bool hasChildren = object.contains("children");
        if (root != nullptr) {
            if (hasChildren) Fail(path, kind, "a RootNode has one \"child\", not \"children\"");
            root->Child = ReadChild(object, path, kind, depth);
        } else if (auto* decorator = dynamic_cast<DecoratorNode*>(node.get())) {
            if (hasChildren) Fail(path, kind, "a " + kind + " has one \"child\", not \"children\"");
            decorator->Child = ReadChild(object, path, kind, depth);
        } else if (auto* composite = dynamic_cast<CompositeNode*>(node.get())) {
            if (hasChild) Fail(path, kind, "a " + kind + " has \"children\", not one \"child\"");
            // "children" may be left out or be an empty list; the composite then loads with no
            // children.
            if (hasChildren) {
                const json& children = object.at("children");
                if (!children.is_array()) Fail(path, kind, "field \"children\" must be a list");
                composite->Children.reserve(children.size());
                for (std::size_t i = 0; i < children.size(); ++i) {
                    // The second child of a sequencer under the root is "root.child.children[1]".
                    // A null there is reported as an empty slot, before ReadNode() could call it a
                    // non-object.
                    const std::string slot = path + ".children[" + std::to_string(i) + "]";
                    if (children[i].is_null()) Fail(slot, "", "empty slot in the children of " + kind);
                    composite->Children.push_back(ReadNode(children[i], slot, false, depth + 1));
                }
            }
        } else if (hasChild || hasChildren) {
            Fail(path, kind, "a " + kind + " takes no children");
        }
        return node;
    }

    const std::string& _asset;
    const NodeRegistry& _registry;
    int _nodes = 0;
};

// Only ASCII letters, digits, '_' and '-' pass. Dots and slashes are refused, so "../x" fails on
// its first character and a name cannot point outside the "ai" folder.
bool IsAssetName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<BehaviourTree> BehaviourTreeLoader::FromText(std::string_view text,
                                                             const std::string& assetName,
                                                             const NodeRegistry& registry) {
    json document;
    try {
        document = engine::ReadJson(text, assetName);
    } catch (const engine::JsonError& e) {
        // Rethrown as a TreeLoadError so callers handle one type for bad syntax and bad content. A
        // line of 0 means the position is unknown, and it is then left out of the message.
        throw TreeLoadError(assetName, "",
                            "malformed JSON" +
                                (e.line() ? " at line " + std::to_string(e.line()) + ", column " + std::to_string(e.column())
                                          : std::string()) +
                                ": " + e.reason());
    }
    return TreeReader(assetName, registry).ReadTree(document);
}

std::unique_ptr<BehaviourTree> BehaviourTreeLoader::FromFile(const std::filesystem::path& file,
                                                             const NodeRegistry& registry) {
    // The stem drops the folder and the last extension, so a file reached through Load() gets back
    // the name it was asked for.
    const std::string asset = file.stem().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TreeLoadError(asset, "", "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TreeLoadError(asset, "", "cannot read " + file.string());
    return FromText(text.str(), asset, registry);
}

std::unique_ptr<BehaviourTree> BehaviourTreeLoader::Load(const std::string& name,
                                                         const std::filesystem::path& assetsDir,
                                                         const NodeRegistry& registry) {
    // Checked before the name becomes part of a path.
    if (!IsAssetName(name)) throw TreeLoadError(name, "", "not a valid tree asset name");
    return FromFile(assetsDir / "ai" / (name + ".json"), registry);
}

std::unique_ptr<BehaviourTree> BehaviourTreeLoader::Load(const std::string& name,
                                                         const NodeRegistry& registry) {
    // The explicit path selects the overload that takes an assets folder.
    return Load(name, std::filesystem::path(engine::Paths::Assets()), registry);
}

}  // namespace BehaviourTreeAI
