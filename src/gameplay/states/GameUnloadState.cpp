/*
 * Makes scene 0 active, asks for the scene at index 1 to be unloaded, and switches to the load
 * state when the unload event arrives.
 */
#include "gameplay/states/GameUnloadState.h"

#include "engine/core/Scene.h"
#include "gameplay/states/GameLoadState.h"

namespace Game::States {

void GameUnloadState::Initialize() {
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneAt(0));
    // Subscribed before the unload is requested so the event can't be missed; the flag prevents a
    // second handler if Initialize runs again before Dispose.
    if (!_subscribed) {
        engine::SceneManager::sceneUnloaded() +=
            engine::Delegate<void(engine::Scene&)>(this, &GameUnloadState::OnSceneUnloaded);
        _subscribed = true;
    }
    engine::Scene* level = engine::SceneManager::GetSceneAt(1);
    if (level) engine::SceneManager::UnloadSceneAsync(level->name());
}

void GameUnloadState::Dispose() {
    if (!_subscribed) return;
    engine::SceneManager::sceneUnloaded() -=
        engine::Delegate<void(engine::Scene&)>(this, &GameUnloadState::OnSceneUnloaded);
    _subscribed = false;
}

void GameUnloadState::OnSceneUnloaded(engine::Scene&) { _gameStateManager->SwitchToState<GameLoadState>(); }

}  // namespace Game::States
