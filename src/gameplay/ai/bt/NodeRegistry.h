#pragma once
// Node kinds by the name a tree asset uses for them. The engine's own kinds are there from the
// start; the game registers its AI tasks before it loads its trees.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/ai/bt/Node.h"
#include "gameplay/ai/bt/NodeFields.h"

namespace BehaviourTreeAI {

class NodeRegistry {
public:
    // Makes a node of one kind from its authored fields (reading each field it knows).
    using Factory = std::function<std::unique_ptr<Node>(NodeFields&)>;

    // A registry with the engine's kinds: RootNode, SelectorNode, SequencerNode, RepeatNode,
    // WaitNode (Duration) and DebugLogNode (Message).
    NodeRegistry();

    // The registry the game's trees load with. Main thread only.
    static NodeRegistry& Default();

    // Registers or replaces a kind.
    void Register(std::string kind, Factory factory);
    // A kind without authored fields.
    template <class T>
    void Register(std::string kind) {
        Register(std::move(kind), [](NodeFields&) -> std::unique_ptr<Node> { return std::make_unique<T>(); });
    }

    bool Contains(std::string_view kind) const;
    // Nullptr when the kind is unknown.
    const Factory* Find(std::string_view kind) const;
    std::vector<std::string> Kinds() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace BehaviourTreeAI
