#pragma once
// Wanders: walks to a point drawn in the level's bounds and succeeds there. The point
// survives an interruption, so the walk resumes where it was heading.

#include <glm/vec3.hpp>
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace engine {
class NavMeshAgent;
}

class GoToRandomPosition : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    GoToRandomPosition() = default;
    GoToRandomPosition(const GoToRandomPosition&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    static constexpr float kArrived = 0.2f;

    AgentBaseAI* _agent = nullptr;
    engine::NavMeshAgent* _navAgent = nullptr;
    // (0, 0, 0) is none.
    glm::vec3 targetDestination{0.0f};

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;
};
