#pragma once
// Binds the end-of-game screen when a game is over: has the game's end recorded (the player's
// level, the level and session logs), opens the win or the lose panel, and on restart has the
// game model moved on and the next level loaded. What the end does lives in GameEnd, below the
// screens.

#include <string>

#include "gameplay/core/GameEnd.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/ui/EndGameHud.h"

class GameView;

namespace Game {
class GameModel;
}

namespace Game::UI {

class EndGameHudMediator : public Game::Core::UI::Mediator<EndGameHud> {
    HS_INJECTABLE;

public:
    // `sessionTime`: whole seconds from the start of the play state to its end; `mode`:
    // "HideMode" or "SeekMode".
    EndGameHudMediator(bool isWin, GameView* gameView, int sessionTime, std::string mode);

    // The restart button: the model's level moves on (past every level after a loss, so the
    // stored model is dropped), then the next level is loaded (GameEnd::NextLevel).
    void NextLevel(bool isWin);
    // What the end of a game does to the stored game model, whether the player plays on or goes
    // home: its level moves on, past every level after a loss, so the stored model is dropped.
    void MoveModelOn(bool isWin);
    bool IsWin() const { return _isWin; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnRestartClick() { NextLevel(_isWin); }
    // The lose panel's home button: the bootstrap goes home, this moves the model on as a
    // restart would (the scene change waits for the end of the frame).
    void OnHomeClick() { MoveModelOn(_isWin); }

    bool _isWin;
    GameView* _gameView;
    int _sessionTime;
    std::string _mode;
    GameModel* _gameModel = nullptr;
    GameEnd* _gameEnd = nullptr;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::EndGameHudMediator, void, _gameModel, _gameEnd)
