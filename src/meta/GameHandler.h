#pragma once
// The app-wide start-up object. It lives for the whole run; the gameplay scene tells it when a
// game is on screen.

#include "gameplay/core/Singleton.h"

class GameHandler : public Singleton<GameHandler> {
public:
    // True while the gameplay scene is active: set by the gameplay bootstrap, cleared by home.
    bool isInGame = false;
};
