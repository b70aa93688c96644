#pragma once
// The seeker follows a footprint trail mark by mark (one success per mark). Without a mark
// it looks for the freshest trail within 12 units: of the prints of free hiders, per hider the
// one nearest its owner wins, and of those the nearest to its owner overall.

#include <vector>

#include "engine/core/ScratchVector.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"
#include "gameplay/level/StepView.h"

namespace engine {
class Collider;
class NavMeshAgent;
}

class ChaseFootStep : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    ChaseFootStep() = default;
    ChaseFootStep(const ChaseFootStep&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    static constexpr float kSearchRadius = 12.0f;
    static constexpr float kArrived = 0.45f;

    AgentBaseAI* _agent = nullptr;
    engine::NavMeshAgent* _navAgent = nullptr;
    // The print being followed; empty once it has faded.
    Game::StepRef currentChaseStep;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    Game::StepView* FindStep();
    // Room for the prints of every hider's trail around the seeker.
    engine::ScratchVector<engine::Collider*, 128> _found;
    engine::ScratchVector<Game::StepView*, 128> _candidates;
};
