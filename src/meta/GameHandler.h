#pragma once
// The app-wide start-up object. It lives for the whole run; the gameplay scene tells it when a
// game is on screen.

#include "engine/core/PlayerPrefs.h"
#include "gameplay/core/Singleton.h"

class GameHandler : public Singleton<GameHandler> {
public:
    // True while the gameplay scene is active: set by the gameplay bootstrap, cleared by home.
    bool isInGame = false;
    // The first app-open ad routine has been started in this run.
    bool firstShowAOA = false;
    // Wins in this run of the app (not stored); the rating prompt sets it to -2, so the next
    // offer needs four more wins.
    int TotalWin = 0;

    // The win screen may offer the rating prompt: two wins in this run and never rated.
    bool CanShowRate() const { return TotalWin >= 2 && engine::PlayerPrefs::GetInt("RateStatus", 0) != 1; }
};
