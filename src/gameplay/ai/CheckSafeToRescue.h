#pragma once
// A hider weighs the seeker before it goes to free the caged unit it promised to help: it goes
// only while the seeker is farther than `SeekerNear` from the cage and does not look at it
// (the cage within `SightRange` ahead of the seeker, no more than `SightAngle` degrees off its
// heading, with nothing solid between them). Succeeds when it may go; fails without a promise
// or while the seeker is too close, and the hider hides instead, keeping its promise. A hider
// that had to wait says "Coming!" again when it sets off, so a person sees it come.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace Game {
class UnitView;
}

class CheckSafeToRescue : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    static constexpr float kEyeHeight = 0.4f;    // sight is cut by furniture at this height
    static constexpr float kBubbleAgain = 3.0f;  // seconds: "Coming!" at most this often
    static constexpr float kCageReach = 0.6f;    // sight stops this short of the cage's centre

    CheckSafeToRescue() = default;
    CheckSafeToRescue(const CheckSafeToRescue&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    // Whether the seeker is near `cage` or looks at it, with this node's authored values.
    bool SeekerGuards(const Game::UnitView& seeker, const glm::vec3& cage) const;

    // Authored in the tree asset.
    float SeekerNear = 7.0f;    // units
    float SightRange = 12.0f;   // units
    float SightAngle = 60.0f;   // degrees either side of the seeker's heading

    AgentBaseAI* _agent = nullptr;
    Game::UnitView* _seeker = nullptr;  // unit 0 of the level

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    bool _waited = false;
    double _lastBubble = -1e9;
};
