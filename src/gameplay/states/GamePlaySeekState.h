#pragma once
// The seek game: the player steers the seeker, frozen during the hide phase, while the AI
// hiders run off; then the hiders turn invisible and the hunt runs. The player wins by having
// no hider free at some moment before the time runs out.

#include "gameplay/states/BaseGamePlayState.h"

namespace Game::States {

class GamePlaySeekState : public BaseGamePlayState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;
    void TimerOnONE_SECOND_TICK();

private:
    int _startCounter = 0;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GamePlaySeekState, Game::States::BaseGamePlayState)
