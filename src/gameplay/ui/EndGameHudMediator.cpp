#include "gameplay/ui/EndGameHudMediator.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/ui/EndCardPanel.h"

namespace Game::UI {

EndGameHudMediator::EndGameHudMediator(bool isWin, GameView* gameView, int sessionTime, std::string mode)
    : _isWin(isWin), _gameView(gameView), _sessionTime(sessionTime), _mode(std::move(mode)) {}

void EndGameHudMediator::Show() {
    _gameEnd->Record(_isWin, _sessionTime, _mode);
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

void EndGameHudMediator::MoveModelOn(bool isWin) { GameEnd::MoveModelOn(*_gameModel, isWin); }

void EndGameHudMediator::NextLevel(bool isWin) { _gameEnd->NextLevel(*_gameModel, isWin); }

}  // namespace Game::UI
