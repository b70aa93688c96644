#pragma once
// A caged AI hider calls for help now and then, as the player does with the help button: the
// call bubble pops up and free AI hiders nearby are asked whether they will come (one at most
// agrees, and walks over with GoToSavePlayer). Fails while the unit is free.

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace Game {
class UnitView;
}

class CallForHelp : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:

    CallForHelp() = default;
    CallForHelp(const CallForHelp&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    // Authored in the tree asset.
    float FirstCall = 1.0f;  // seconds after being caught
    float Interval = 3.0f;   // seconds between calls while nobody comes

    AgentBaseAI* _agent = nullptr;
    Game::UnitView* _view = nullptr;

protected:
    void OnStart() override {}
    void OnStop() override {}
    NodeState OnUpdate() override;

private:
    // Engine time of the next call; < 0 until the first tick of a capture. The tree does not
    // tick this node while the unit is free, so a new capture is told by the unit's count.
    double _nextCall = -1.0;
    int _capture = 0;
};
