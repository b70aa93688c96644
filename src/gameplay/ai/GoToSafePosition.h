#pragma once
// Flees and hides: walks to a spot drawn in the level's bounds, draws a new one within
// 0.1 s whenever the seeker comes within 10 units of it, and once there hides for 2 s (while
// the seeker keeps away) before it succeeds.

#include "gameplay/ai/ActionNode.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/IBrainInteractor.h"

namespace engine {
class NavMeshAgent;
}
namespace Game {
class UnitView;
}

class GoToSafePosition : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    GoToSafePosition() = default;
    GoToSafePosition(const GoToSafePosition&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    static constexpr float kArrived = 0.2f;
    static constexpr float kSeekerTooClose = 10.0f;
    static constexpr float kHideDuration = 2.0f;

    AgentBaseAI* _agent = nullptr;
    engine::NavMeshAgent* _navAgent = nullptr;
    Game::UnitView* _seeker = nullptr;  // unit 0 of the level
    float hideTime = 0.0f;
    float _frequency = 0.1f;
    float _findPosTimer = 0.0f;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    void DrawSpot();
};
