#pragma once
// Flees and hides: walks to a hiding spot, draws a new one within 0.1 s whenever the seeker
// comes within 10 units of it, and once there hides for 2 s (while the seeker keeps away)
// before it succeeds. A spot is the best of a few places drawn on the floor: far from the
// seeker, out of its sight, a short walk away and not past the seeker.

#include "engine/nav/NavMeshData.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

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
    // Choosing a spot: places drawn, how far off the mesh one may be, and the weights.
    static constexpr int kCandidates = 3;
    static constexpr float kOnMesh = 1.5f;
    static constexpr float kFarEnough = 18.0f;    // farther from the seeker is no better
    static constexpr float kTooCloseCost = 100.0f;
    static constexpr float kEyeHeight = 0.4f;     // sight is cut by furniture at this height
    static constexpr float kInSightCost = 6.0f;
    static constexpr float kWalkCost = 0.25f;     // per unit of the way
    static constexpr float kPassBy = 5.0f;        // a way nearer the seeker than this costs
    static constexpr float kPassByCost = 3.0f;    // per unit nearer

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
    glm::vec3 PickSpot(float y);
    float Score(const glm::vec3& spot);

    engine::NavMeshPath _way;  // the way to a candidate spot, kept so that scoring allocates nothing
};
