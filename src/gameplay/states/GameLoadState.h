#pragma once
// Loads the level scene of the next game additively into the gameplay scene and registers
// the game's model, the level bounds and the level view.

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/GameStateManager.h"

namespace Game::States {

class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameLoadState : public GameState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;

    // "Level" + ((currentLevel mod totalLevel) + 1) in 32-bit float arithmetic.
    static std::string LevelSceneName(int currentLevel, float totalLevel);

private:
    // A level that cannot be played: logged, told to the player for a few seconds, and the
    // player goes back to the home scene instead of facing an empty screen.
    void LevelFailed(const std::string& reason);
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    engine::Routine Load(engine::Scene* scene);

    Game::Config::GameConfig* _config = nullptr;
    Injection::Context* _context = nullptr;
    GameStateManager* _gameStateManager = nullptr;
    bool _subscribed = false;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameLoadState, Game::States::GameState, _config, _context, _gameStateManager)
