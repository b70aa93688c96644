#include "gameplay/ui/EndGameHudMediator.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/states/GameStateManager.h"
#include "gameplay/states/GameUnloadState.h"
#include "gameplay/ui/EndCardPanel.h"
#include "meta/UserData.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

namespace Game::UI {

namespace {
constexpr int kLostLevel = 10000;
}

EndGameHudMediator::EndGameHudMediator(bool isWin, GameView* gameView, int sessionTime, std::string mode)
    : _isWin(isWin), _gameView(gameView), _sessionTime(sessionTime), _mode(std::move(mode)) {}

void EndGameHudMediator::Show() {
    const int level = UserData::CurrentLevel() + 1;
    UserData::SetCurrentLevel(level);
    if (OrvaneMain::InitComplete) {
        DWHLog::Log()->LevelLog(level, _sessionTime, 0, _mode, _isWin ? LevelStatus::Pass : LevelStatus::Fail);
        DWHLog::Log()->SessionLog(level, _sessionTime, _mode);
    }
    _view->gameObject()->SetActive(true);
    // The screen serves every game of the scene: the panel of an earlier game is put away.
    for (int i = 0; i < 2; ++i)
        if (EndCardPanel* panel = _view->Panel(i)) panel->gameObject()->SetActive(false);
    if (EndCardPanel* panel = _view->Panel(_isWin ? 0 : 1)) panel->InitializePanel(_gameView);
    if (_view->BtnRestart)
        _view->BtnRestart->onClick += engine::Delegate<void()>(this, &EndGameHudMediator::OnRestartClick);
    if (_view->BtnHome) _view->BtnHome->onClick += engine::Delegate<void()>(this, &EndGameHudMediator::OnHomeClick);
}

void EndGameHudMediator::Hide() {
    _view->gameObject()->SetActive(false);
    // Only this mediator's handler goes: the button keeps its click sound for the next game.
    if (_view->BtnRestart)
        _view->BtnRestart->onClick -= engine::Delegate<void()>(this, &EndGameHudMediator::OnRestartClick);
    if (_view->BtnHome) _view->BtnHome->onClick -= engine::Delegate<void()>(this, &EndGameHudMediator::OnHomeClick);
}

void EndGameHudMediator::MoveModelOn(bool isWin) {
    if (!isWin) _gameModel->Level = kLostLevel;
    _gameModel->Level += 1;
    _gameModel->Save();
    if (_gameModel->Level >= engine::SceneManager::sceneCountInBuildSettings()) GameModel::Remove();
}

void EndGameHudMediator::NextLevel(bool isWin) {
    MoveModelOn(isWin);
    _gameStateManager->SwitchToState(std::make_shared<Game::States::GameUnloadState>());
}

}  // namespace Game::UI
