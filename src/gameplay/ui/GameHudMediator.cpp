/*
 * Runs the HUD's clock in two stages. A tween counts the start delay down to 0, and its completion
 * stores the start time and subscribes a tick handler that redraws the time left. Once the view
 * reports that time has run out, the handler unsubscribes itself and sets IsTimeOut on the model.
 * Coins come in through a separate delegate held from Show to Hide, with the running total kept in
 * the view.
 */
#include "gameplay/ui/GameHudMediator.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/PlayerController.h"

namespace Game::UI {

namespace {
constexpr int kStartBeeps = 3;
constexpr int kLastBeeps = 5;

void StartCountDown(int secs) {
    if (GameStartBehaviour* bootstrap = GameStartBehaviour::Instance()) bootstrap->StartCountDown(secs);
}
}  // namespace

void GameHudMediator::Show() {
    StartCountDown(kStartBeeps);
    _view->SetTimeToHideLabelText(_isHided ? "Time to Hide" : "Starting in");
    const float delay = _config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    _view->SetTimeToHide(delay);
    GameHud* view = _view;
    // Range and length are both the delay, so the number drops by one per second: a delay of 4
    // shows 2.5 after 1.5 seconds. The view is the tween's target, which is how Hide finds it.
    engine::Tween::Value(delay, 0.0f, delay, [view](float v) { view->SetTimeToHide(v); })
        .SetEase(engine::Ease::Linear)
        .SetTarget(static_cast<engine::Object*>(view))
        .OnComplete([this] { OnPlayPhaseStart(); });
    _view->SetTimeLeft(0.0f, 0.0f, _isHided);
    _view->SetCoins(0);
    _gameManager->COINS_COLLECTED += engine::Delegate<void(UnitView*, int)>(this, &GameHudMediator::OnCoinsCollected);
}

void GameHudMediator::OnPlayPhaseStart() {
    _startTime = static_cast<float>(engine::Time::time());
    _timer->POST_TICK += engine::Delegate<void()>(this, &GameHudMediator::OnPostTick);
    _view->SetTimeLeft(_startTime, _levelView->Duration, _isHided);
}

void GameHudMediator::OnPostTick() {
    const float duration = _levelView->Duration;
    if (_view->SetTimeLeft(_startTime, duration, _isHided)) {
        _timer->POST_TICK -= engine::Delegate<void()>(this, &GameHudMediator::OnPostTick);
        _gameModel->IsTimeOut = true;
    }
    // A start at 10 with a duration of 60 leaves 5 at time 65. The flag keeps later ticks from
    // starting the beeps again.
    const float left = _startTime + duration - static_cast<float>(engine::Time::time());
    if (left <= static_cast<float>(kLastBeeps) && !hasStartedCountdown && !_gameManager->isGameEnd) {
        StartCountDown(kLastBeeps);
        hasStartedCountdown = true;
    }
}

void GameHudMediator::OnCoinsCollected(UnitView* unit, int value) {
    Player::PlayerController* player = _gameManager->Player();
    if (player && unit == player->View()) _view->SetCoins(_view->Coins() + value);
}

void GameHudMediator::Hide() {
    // Stops the start countdown first, since its completion would subscribe OnPostTick after the
    // removal below.
    engine::Tween::Kill(static_cast<engine::Object*>(_view));
    _gameManager->COINS_COLLECTED -= engine::Delegate<void(UnitView*, int)>(this, &GameHudMediator::OnCoinsCollected);
    _timer->POST_TICK -= engine::Delegate<void()>(this, &GameHudMediator::OnPostTick);
}

}  // namespace Game::UI
