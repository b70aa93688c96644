#pragma once
// Fails while the game goes on; once it has ended, stops the unit where it stands and
// succeeds (every frame from then on).

#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/bt/ActionNode.h"
#include "gameplay/ai/bt/IBrainInteractor.h"

namespace Game {
class GameManager;
class UnitView;
}

class CheckGameEnd : public BehaviourTreeAI::ActionNode, public BehaviourTreeAI::IBrainInteractor {
public:
    CheckGameEnd() = default;
    CheckGameEnd(const CheckGameEnd&) = default;

    std::unique_ptr<BehaviourTreeAI::Node> Clone() const override;
    void SetAgentBrain(BehaviourTreeAI::AgentAI* agentAI) override;

    AgentBaseAI* _agent = nullptr;
    Game::UnitView* _view = nullptr;
    Game::GameManager* _gameManager = nullptr;

protected:
    void OnStart() override;
    void OnStop() override {}
    NodeState OnUpdate() override;
};
