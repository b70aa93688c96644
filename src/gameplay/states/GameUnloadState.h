#pragma once
// Removes the level scene after a game; once it is gone the next level is loaded.

#include "engine/core/SceneManager.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/GameStateManager.h"

namespace Game::States {

class GameUnloadState : public GameState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnSceneUnloaded(engine::Scene& scene);

    GameStateManager* _gameStateManager = nullptr;
    bool _subscribed = false;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameUnloadState, Game::States::GameState, _gameStateManager)
