#include "gameplay/states/BaseGamePlayState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/ui/GameHud.h"

namespace Game::States {

void BaseGamePlayState::Initialize() {
    _mediators.clear();
    _gameView->GameHud->gameObject()->SetActive(true);
    _startTime = engine::Time::time() + _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
}

void BaseGamePlayState::Dispose() {
    _gameView->GameHud->gameObject()->SetActive(false);
    for (const auto& mediator : _mediators) mediator->Unmediate();
    _mediators.clear();
}

int BaseGamePlayState::SecondsSinceStart() {
    return static_cast<int>(std::ceil(engine::Time::realtimeSinceStartup()));
}

}  // namespace Game::States
