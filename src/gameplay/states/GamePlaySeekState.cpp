/*
 * Runs a seek game from setup to result, with the player as the seeker at index 0 and all other
 * units as AI hiders. Initialize sets the hiders going but creates no player and hides the
 * joystick, which is what keeps the seeker still. The one-second tick later creates the player,
 * shows the joystick and makes the hiders invisible, then watches the clock and the number of free
 * hiders. The same handler decides the result and opens the end screen, after removing itself from
 * the timer.
 */
#include "gameplay/states/GamePlaySeekState.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/ui/EndGameHudMediator.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/GameHudMediator.h"
#include "gameplay/ui/RadarHudMediator.h"
#include "gameplay/ui/UnitsHolderHudMediator.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/NameUltility.h"
#include "meta/UserData.h"

namespace Game::States {

namespace {
// The joystick is optional in the HUD; without one the call does nothing.
void SetJoystickShown(UI::GameHud* hud, bool shown) {
    if (hud->Joystick) hud->Joystick->gameObject()->SetActive(shown);
}
}  // namespace

void GamePlaySeekState::Initialize() {
    _startCounter = SecondsSinceStart();
    // Cleared before the setup, so a caller asking for the result gets no answer left from an
    // earlier game.
    _ended = false;
    _playerWon = false;
    BaseGamePlayState::Initialize();
    SetJoystickShown(_gameView->GameHud, false);

    const std::vector<std::string> names = NameUltility::Get6RandomNames();
    std::vector<UnitView*>& units = _levelView->Units;
    for (std::size_t k = 1; k < units.size(); ++k) {
        _gameManager->CreateEnemy(units[k], true, true);
        SetUpAgent(_gameManager->Enemies().back(), true);
        if (units[k]->Username) {
            // The name is written but kept hidden, so a label does not give a hider's place away.
            units[k]->Username->SetText(names.at(k));
            units[k]->Username->SetEnabled(false);
        }
    }
    // at() throws on an empty level, which also covers the plain units[0] just below.
    _gameView->CameraFollower->SetTarget(units.at(0)->gameObject());
    if (engine::Text* label = units[0]->Username) {
        label->SetText(UserData::UserName());
        label->SetEnabled(true);
    }

    AddMediator(std::make_shared<UI::GameHudMediator>(false), _gameView->GameHud);
    AddMediator(std::make_shared<UI::UnitsHolderHudMediator>(false), _gameView->UnitsHolderHud);
    AddMediator(std::make_shared<UI::RadarHudMediator>(UI::RadarHudMediator::Target::Noises), _gameView->GameHud);
    AddMediator(std::make_shared<HearStepsManager>(true), _levelView);

    _timer->ONE_SECOND_TICK += engine::Delegate<void()>(this, &GamePlaySeekState::TimerOnONE_SECOND_TICK);
}

void GamePlaySeekState::TimerOnONE_SECOND_TICK() {
    std::vector<UnitView*>& units = _levelView->Units;
    // Passes once per game: the start time is then set to the largest float, which no later tick
    // exceeds.
    if (engine::Time::time() > _startTime) {
        _gameView->CameraFollower->ZoomTo(_config->GetValue(Game::Config::GameParam::CameraGameZoom), 1.0f);
        _gameManager->CreatePlayer(units[0], false);
        SetJoystickShown(_gameView->GameHud, true);
        _startTime = std::numeric_limits<float>::max();
        // Starts at 1, so the player's own seeker stays visible.
        for (std::size_t k = 1; k < units.size(); ++k) units[k]->SetIsVissible(false);
    }
    // The game goes on only while there is both time left and a free hider; either one running out
    // ends it.
    if (!_gameModel->IsTimeOut && _gameManager->EnemiesCount() > 0) return;

    _timer->ONE_SECOND_TICK -= engine::Delegate<void()>(this, &GamePlaySeekState::TimerOnONE_SECOND_TICK);
    _gameManager->isGameEnd = true;
    // Counted before DisposeEntity, because the winner, the poses and the end screen below all
    // depend on this number.
    const int freeHiders = _gameManager->EnemiesCount();
    if (auto* player = _gameManager->Player()) player->Dispose();
    _gameManager->DisposeEntity();
    // Only the count decides: if the last hider is caught by the tick that also sees the time-out,
    // the player still wins.
    if (freeHiders == 0) {
        units[0]->PlayWin();
    } else {
        units[0]->Idle();
        UnitView* firstFree = nullptr;
        for (std::size_t k = 1; k < units.size(); ++k) {
            // Comes before the check for caught units, so the caged hiders are shown again too,
            // not only the winners.
            units[k]->SetIsVissible(true);
            if (units[k]->IsDied()) continue;
            units[k]->PlayWin();
            if (!firstFree) firstFree = units[k];
        }
        // The camera leaves the seeker for the first free hider in unit order: with units 1 and 2
        // caught and 3 and 4 free, it goes to unit 3.
        if (firstFree) _gameView->CameraFollower->SetTarget(firstFree->gameObject());
    }
    _gameView->GameHud->gameObject()->SetActive(false);
    _ended = true;
    _gameLength = SecondsSinceStart() - _startCounter;
    _playerWon = freeHiders == 0;
    AddMediator(std::make_shared<UI::EndGameHudMediator>(freeHiders == 0, _gameView,
                                                         _gameLength, "SeekMode"),
                _gameView->EndGameHud);
}

void GamePlaySeekState::Dispose() {
    BaseGamePlayState::Dispose();
    _gameView->CameraFollower->SetTarget(nullptr);
    // Covers leaving in the middle of a game, when the handler has not yet removed itself and
    // would still be called on a state already left.
    _timer->ONE_SECOND_TICK -= engine::Delegate<void()>(this, &GamePlaySeekState::TimerOnONE_SECOND_TICK);
    _gameManager->Dispose();
}

}  // namespace Game::States
