#pragma once
// One node of a behaviour tree. Tick() runs the start / update / stop cycle; the kinds of node
// only say what they do on start, on update and on stop.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace BehaviourTreeAI {

class Node {
public:
    enum class NodeState : std::int32_t { Running = 0, Success = 1, Failure = 2 };

    virtual ~Node() = default;

    // Starts the node on its first tick, updates it, and stops it once it returns Success or
    // Failure. A running node that is no longer ticked is left started and resumes later.
    NodeState Tick();

    // A copy of this node of the same kind, children included, with every field carried over.
    virtual std::unique_ptr<Node> Clone() const = 0;

    std::string Guid;                      // identity in the tree editor; not used while running
    glm::vec2 GraphPosition{0.0f};         // position in the tree editor; not used while running
    NodeState State = NodeState::Running;  // result of the last update
    bool IsStart = false;                  // between the node's start and its stop

protected:
    Node() = default;
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    virtual NodeState OnUpdate() = 0;

    // Clones `node` and checks the copy is of the same kind (a kind that forgot to override
    // Clone() would otherwise be cut down to its base silently). Null stays null.
    static std::unique_ptr<Node> CloneNode(const Node* node);
};

// The kind of a node as written in code ("SequencerNode"), for messages.
std::string NodeKindName(const Node& node);

// Name of a node state ("Running", "Success", "Failure"), for messages and tests.
const char* NodeStateName(Node::NodeState state);

}  // namespace BehaviourTreeAI
