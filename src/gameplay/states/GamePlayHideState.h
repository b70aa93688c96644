#pragma once
// The hide game: the player steers one hider; after the hide phase the AI seeker hunts. The
// player wins when the time runs out while the player's hider is free.

#include "gameplay/states/BaseGamePlayState.h"

namespace Game::States {

class GamePlayHideState : public BaseGamePlayState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;

    void OnPlayerKill(UnitView* unit);
    void OnPlayerRescue(UnitView* unit);
    // The call-for-help button: the call bubble over the caged player.
    void OnPlayerCallForHelp();
    // Once a second: the hunt starts after the hide phase; the game ends on time-out or when
    // all five hiders are caged.
    void TimerOnONE_SECOND_TICK();

private:
    int _startCounter = 0;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GamePlayHideState, Game::States::BaseGamePlayState)
