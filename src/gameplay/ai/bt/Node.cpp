/*
 * Runs the tick cycle shared by the node kinds, and provides the checked cloning and the names
 * used in messages.
 */
#include "gameplay/ai/bt/Node.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace BehaviourTreeAI {

// One call can run all three steps when the update finishes at once. Clearing IsStart after
// OnStop() makes the next tick start the node afresh.
Node::NodeState Node::Tick() {
    if (!IsStart) {
        OnStart();
        IsStart = true;
    }
    State = OnUpdate();
    if (State == NodeState::Running) return NodeState::Running;
    OnStop();
    IsStart = false;
    return State;
}

std::unique_ptr<Node> Node::CloneNode(const Node* node) {
    if (node == nullptr) return nullptr;
    std::unique_ptr<Node> copy = node->Clone();
    // typeid on the dereferenced pointers compares the dynamic types; null is tested first because
    // typeid of a dereferenced null pointer throws.
    if (copy == nullptr || typeid(*copy) != typeid(*node)) {
        throw std::logic_error(NodeKindName(*node) + "::Clone() must return a " + NodeKindName(*node) +
                               (copy ? ", not a " + NodeKindName(*copy) : std::string(", not null")));
    }
    return copy;
}

std::string NodeKindName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after `name` has copied
    // it; freeing null does nothing.
    std::free(demangled);
    const std::string ns = "BehaviourTreeAI::";
    if (name.rfind(ns, 0) == 0) name.erase(0, ns.size());
    return name;
}

const char* NodeStateName(Node::NodeState state) {
    switch (state) {
        case Node::NodeState::Running:
            return "Running";
        case Node::NodeState::Success:
            return "Success";
        case Node::NodeState::Failure:
            return "Failure";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Unknown";
}

}  // namespace BehaviourTreeAI
