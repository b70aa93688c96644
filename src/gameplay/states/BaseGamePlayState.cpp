/*
 * Sets up what a play state needs for one game and takes it down again. Mediators added in
 * Initialize stay bound until Dispose unbinds them, and SetUpAgent joins an AI controller to the
 * tree for its role.
 */
#include "gameplay/states/BaseGamePlayState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/level/CagesManager.h"
#include "gameplay/level/CoinsManager.h"
#include "gameplay/level/RescueUnitsManager.h"
#include "gameplay/ui/GameHud.h"

namespace Game::States {

void BaseGamePlayState::Initialize() {
    _mediators.clear();
    _gameView->GameHud->gameObject()->SetActive(true);
    // Measured on the engine clock, not on _timer: entering at 12 with a delay of 5 gives 17.
    _startTime = engine::Time::time() + _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    AddMediator(std::make_shared<CagesManager>(), _gameView);
    AddMediator(std::make_shared<RescueUnitsManager>(), _levelView);
    AddMediator(std::make_shared<CoinsManager>(), _levelView);
}

void BaseGamePlayState::SetUpAgent(const std::shared_ptr<Game::Enemy::EnemyController>& controller, bool isVictim) {
    if (!controller || !behaviourMain) return;
    const auto& tree = isVictim ? behaviourMain->hiderBehaviour : behaviourMain->seekerBehaviour;
    if (!tree) return;
    AgentBaseAI::SetUpUnit(controller, *tree, _levelView, _config, _gameModel, _gameManager);
}

void BaseGamePlayState::Dispose() {
    _gameView->GameHud->gameObject()->SetActive(false);
    // Each mediator is unbound before the list is cleared, since the list may hold the last
    // reference to it.
    for (const auto& mediator : _mediators) mediator->Unmediate();
    _mediators.clear();
}

int BaseGamePlayState::SecondsSinceStart() {
    // 12.1 seconds count as 13.
    return static_cast<int>(std::ceil(engine::Time::realtimeSinceStartup()));
}

}  // namespace Game::States
