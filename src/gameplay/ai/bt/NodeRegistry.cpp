/*
 * Maps kind names to the factories that build nodes from their authored fields. The constructor
 * registers the built-in kinds, so every registry starts with them, and further kinds can be added
 * through Register(). The loader looks up each node's kind with Find() and calls the factory it
 * gets.
 */
#include "gameplay/ai/bt/NodeRegistry.h"

#include "gameplay/ai/bt/DebugLogNode.h"
#include "gameplay/ai/bt/RepeatNode.h"
#include "gameplay/ai/bt/RootNode.h"
#include "gameplay/ai/bt/SelectorNode.h"
#include "gameplay/ai/bt/SequencerNode.h"
#include "gameplay/ai/bt/WaitNode.h"

namespace BehaviourTreeAI {

NodeRegistry::NodeRegistry() {
    Register<RootNode>("RootNode");
    Register<SelectorNode>("SelectorNode");
    Register<SequencerNode>("SequencerNode");
    Register<RepeatNode>("RepeatNode");
    Register("WaitNode", [](NodeFields& fields) -> std::unique_ptr<Node> {
        auto node = std::make_unique<WaitNode>();
        // The node's own initial value is the fallback, so the default is kept in WaitNode alone.
        node->Duration = fields.Float("Duration", node->Duration);
        // Zero is accepted.
        if (node->Duration < 0.0f) fields.Fail("field \"Duration\" must not be negative");
        return node;
    });
    Register("DebugLogNode", [](NodeFields& fields) -> std::unique_ptr<Node> {
        auto node = std::make_unique<DebugLogNode>();
        node->Message = fields.String("Message", "");
        return node;
    });
}

NodeRegistry& NodeRegistry::Default() {
    // Built on the first call and shared by all callers, so a kind registered here is seen by
    // every later load that uses the default.
    static NodeRegistry registry;
    return registry;
}

void NodeRegistry::Register(std::string kind, Factory factory) {
    // Registering a kind again replaces its earlier factory, built-in ones included.
    _factories[std::move(kind)] = std::move(factory);
}

bool NodeRegistry::Contains(std::string_view kind) const { return _factories.find(kind) != _factories.end(); }

// Returns null for an unknown kind; otherwise the pointer refers to the registry's own entry, so
// the registry must outlive its use.
const NodeRegistry::Factory* NodeRegistry::Find(std::string_view kind) const {
    auto it = _factories.find(kind);
    return it == _factories.end() ? nullptr : &it->second;
}

std::vector<std::string> NodeRegistry::Kinds() const {
    std::vector<std::string> kinds;
    kinds.reserve(_factories.size());
    for (const auto& [kind, factory] : _factories) kinds.push_back(kind);
    return kinds;
}

}  // namespace BehaviourTreeAI
