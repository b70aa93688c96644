#pragma once
// Small nodes for driving trees in tests: an action that plays back a scripted list of
// results and counts its starts, updates and stops; a flag condition; an agent and an
// action that record who handed them what.

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/AgentAI.h"
#include "gameplay/ai/bt/ConditionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace BehaviourTreeAI {
inline void PrintTo(Node::NodeState state, std::ostream* out) { *out << NodeStateName(state); }
}  // namespace BehaviourTreeAI

namespace bt_test {

using BehaviourTreeAI::Node;
using Result = Node::NodeState;
constexpr Result R = Result::Running;
constexpr Result S = Result::Success;
constexpr Result F = Result::Failure;

// Returns script[i] on its i-th update; the last entry repeats.
class ScriptedAction : public BehaviourTreeAI::ActionNode {
public:
    explicit ScriptedAction(std::vector<Result> script = {S}) : script(std::move(script)) {}
    ScriptedAction(const ScriptedAction&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<ScriptedAction>(*this); }

    std::vector<Result> script;
    int starts = 0;
    int updates = 0;
    int stops = 0;

protected:
    void OnStart() override { ++starts; }
    void OnStop() override { ++stops; }
    Result OnUpdate() override {
        const std::size_t i = static_cast<std::size_t>(updates++);
        return script[i < script.size() ? i : script.size() - 1];
    }
};

class FlagCondition : public BehaviourTreeAI::ConditionNode {
public:
    FlagCondition() = default;
    FlagCondition(const FlagCondition&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<FlagCondition>(*this); }
    bool ConditionToCheck() override { return flag; }
    bool flag = true;

protected:
    void OnStart() override {}
    void OnStop() override {}
};

class RecordingAgent : public BehaviourTreeAI::AgentAI {
public:
    std::vector<std::string> wired;    // labels of the nodes that received this agent, in order
    std::vector<std::string> stopped;  // labels of those nodes as they stop
};

class InteractorAction : public ScriptedAction, public BehaviourTreeAI::IBrainInteractor {
public:
    explicit InteractorAction(std::string label) : label(std::move(label)) {}
    InteractorAction(const InteractorAction&) = default;
    std::unique_ptr<Node> Clone() const override { return std::make_unique<InteractorAction>(*this); }
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override {
        agent = agentAI;
        if (auto* recorder = dynamic_cast<RecordingAgent*>(agentAI)) recorder->wired.push_back(label);
    }

    std::string label;
    BehaviourTreeAI::AgentAI* agent = nullptr;

protected:
    void OnStop() override {
        ScriptedAction::OnStop();
        if (auto* recorder = dynamic_cast<RecordingAgent*>(agent)) recorder->stopped.push_back(label);
    }
};

}  // namespace bt_test
