/*
 * Runs a hide game from setup to result. Initialize gives each AI hider a controller and a tree,
 * creates the player at index 1 and binds the HUD mediators; the seeker at index 0 gets only a
 * name. From then on the one-second tick drives the game: it first creates the seeker when the
 * hide phase is over, then checks for the end. Kill and rescue events meanwhile show and hide the
 * help button. The tick unsubscribes itself at the end, and Dispose undoes the remaining
 * subscriptions.
 */
#include "gameplay/states/GamePlayHideState.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/core/framework/Log.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/ui/EndGameHudMediator.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/GameHudMediator.h"
#include "gameplay/ui/RadarHudMediator.h"
#include "gameplay/ui/RunAndHideHudMediator.h"
#include "gameplay/ui/UnitsHolderHud.h"
#include "gameplay/ui/UnitsHolderHudMediator.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/NameUltility.h"
#include "meta/UserData.h"

namespace Game::States {

namespace {
// Compared with the count of the units holder HUD; it fits a level of six units, one seeker and
// five hiders.
constexpr int kHidersToCatch = 5;

void ShowName(UnitView* unit, const std::string& name) {
    if (!unit->Username) return;
    unit->Username->SetText(name);
    unit->Username->SetEnabled(true);
}
}  // namespace

void GamePlayHideState::Initialize() {
    const auto began = std::chrono::steady_clock::now();
    // Taken before the setup, so the reported game length includes the hide phase.
    _startCounter = SecondsSinceStart();
    _ended = false;
    _playerWon = false;
    BaseGamePlayState::Initialize();

    const std::vector<std::string> names = NameUltility::Get6RandomNames();
    std::vector<UnitView*>& units = _levelView->Units;
    for (std::size_t k = 2; k < units.size(); ++k) {
        _gameManager->CreateEnemy(units[k], true, true);
        // Takes the last entry of the enemy list, so it must directly follow the CreateEnemy call
        // that adds this unit.
        SetUpAgent(_gameManager->Enemies().back(), true);
        // Names go by unit index, so names[1] stays unused: the player shows the profile name.
        // More units than names make at() throw.
        ShowName(units[k], names.at(k));
    }
    _gameManager->CreatePlayer(units.at(1), true);
    ShowName(units[1], UserData::UserName());
    ShowName(units[0], names[0]);
    _gameView->CameraFollower->SetTarget(units[1]->gameObject());

    AddMediator(std::make_shared<UI::GameHudMediator>(false), _gameView->GameHud);
    AddMediator(std::make_shared<UI::UnitsHolderHudMediator>(true), _gameView->UnitsHolderHud);
    AddMediator(std::make_shared<UI::RadarHudMediator>(), _gameView->GameHud);
    AddMediator(std::make_shared<UI::RunAndHideHudMediator>(), _gameView->GameHud);
    AddMediator(std::make_shared<HearStepsManager>(false), _levelView);

    _timer->ONE_SECOND_TICK += engine::Delegate<void()>(this, &GamePlayHideState::TimerOnONE_SECOND_TICK);
    _gameManager->PlayerKill += engine::Delegate<void(UnitView*)>(this, &GamePlayHideState::OnPlayerKill);
    _gameManager->PlayerRescued +=
        engine::Delegate<void(UnitView*)>(this, &GamePlayHideState::OnPlayerRescue);
    if (engine::Button* help = _gameView->GameHud->BtnCallForHelp) {
        // Every game starts with the player free: a button left up by the last game's cage goes.
        help->gameObject()->SetActive(false);
        help->onClick += engine::Delegate<void()>(this, &GamePlayHideState::OnPlayerCallForHelp);
    }

    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("Hide load: " + std::to_string(static_cast<long long>(std::llround(ms))));
}

void GamePlayHideState::OnPlayerKill(UnitView*) {
    // The button is optional in the HUD, so each use checks it. It is shown only between the
    // player's capture and rescue.
    if (engine::Button* help = _gameView->GameHud->BtnCallForHelp) help->gameObject()->SetActive(true);
}

void GamePlayHideState::OnPlayerRescue(UnitView*) {
    if (engine::Button* help = _gameView->GameHud->BtnCallForHelp) help->gameObject()->SetActive(false);
}

void GamePlayHideState::OnPlayerCallForHelp() {
    UnitView* player = _levelView->Units.at(1);
    // The bubble is optional, but the request for help below goes out either way.
    if (player->BubbleController) player->BubbleController->ShowRescue();
    // Nearby free AI hiders are asked to come and open the cage.
    player->GettingHelp();
}

void GamePlayHideState::TimerOnONE_SECOND_TICK() {
    std::vector<UnitView*>& units = _levelView->Units;
    // Checked once a second, so the hunt can start up to about a second late: with a start time of
    // 30.0 and ticks at 29.6 and 30.6, the second one starts it.
    if (engine::Time::time() > _startTime) {
        _gameManager->CreateEnemy(units[0], false, true);
        SetUpAgent(_gameManager->Seeker, false);
        // No later tick can pass this value, so the seeker is created once per game.
        _startTime = std::numeric_limits<float>::max();
    }
    if (!_gameModel->IsTimeOut && _gameView->UnitsHolderHud->Count() != kHidersToCatch) return;

    // Removed before the end is handled, so the result is worked out and the end screen added only
    // once.
    _timer->ONE_SECOND_TICK -= engine::Delegate<void()>(this, &GamePlayHideState::TimerOnONE_SECOND_TICK);
    _gameView->GameHud->gameObject()->SetActive(false);
    // Read before the entities are disposed, so the result rests on the state at the moment the
    // game ended.
    const bool playerDead = units[1]->IsDied();
    _gameManager->isGameEnd = true;
    _gameManager->DisposeEntity();
    if (auto* player = _gameManager->Player()) player->Dispose();

    UnitView* firstFree = nullptr;
    for (std::size_t k = 2; k < units.size(); ++k) {
        // Only free AI hiders celebrate; the first of them in unit order is kept as a possible
        // camera target.
        if (units[k]->IsDied()) continue;
        units[k]->PlayWin();
        if (!firstFree) firstFree = units[k];
    }
    // With the player caged, the camera moves to the seeker if no AI hider is free, otherwise to
    // the first free one. With the player free, it stays on the player.
    if (playerDead) {
        if (!firstFree) {
            units[0]->PlayWin();
            _gameView->CameraFollower->SetTarget(units[0]->gameObject());
        } else {
            units[0]->Idle();
            _gameView->CameraFollower->SetTarget(firstFree->gameObject());
        }
    } else {
        units[1]->PlayWin();
    }
    _ended = true;
    // Both readings are rounded up, so the length can differ from the true one by less than a
    // second: 12.3 to 70.1 gives 71 - 13 = 58, not 57.8.
    _gameLength = SecondsSinceStart() - _startCounter;
    // Depends on the player alone: other hiders staying free does not win the game.
    _playerWon = !playerDead;
    AddMediator(std::make_shared<UI::EndGameHudMediator>(!playerDead, _gameView, _gameLength,
                                                         "HideMode"),
                _gameView->EndGameHud);
}

void GamePlayHideState::Dispose() {
    BaseGamePlayState::Dispose();
    _gameView->CameraFollower->SetTarget(nullptr);
    // Needed when the state is left before the game's end, since the tick handler removes itself
    // only there.
    _timer->ONE_SECOND_TICK -= engine::Delegate<void()>(this, &GamePlayHideState::TimerOnONE_SECOND_TICK);
    _gameManager->PlayerKill -= engine::Delegate<void(UnitView*)>(this, &GamePlayHideState::OnPlayerKill);
    _gameManager->PlayerRescued -=
        engine::Delegate<void(UnitView*)>(this, &GamePlayHideState::OnPlayerRescue);
    if (engine::Button* help = _gameView->GameHud->BtnCallForHelp)
        help->onClick -= engine::Delegate<void()>(this, &GamePlayHideState::OnPlayerCallForHelp);
    _gameManager->Dispose();
}

}  // namespace Game::States
