/*
 * Turns the stored count of finished games into a scene name, loads that scene additively and
 * switches to the menu state once the level is measured and registered. Control runs from
 * Initialize through the scene-loaded event to a coroutine on the bootstrap, which does the rest
 * after a short wait. The model is installed first, because the coroutine fetches it from the
 * context to write the level bounds. A missing scene and a missing level view both end in
 * LevelFailed, which drops the event subscription before it asks for the home scene.
 */
#include "gameplay/states/GameLoadState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Notice.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameMenuState.h"
#include "meta/UserData.h"

namespace Game::States {

// Levels repeat after the last one: with a total of 10, count 9 gives 9 + 1 = "10" and count 12
// gives 2 + 1 = "3". The total must not be zero, since fmod then yields NaN instead of a level
// number.
std::string GameLoadState::LevelSceneName(int currentLevel, float totalLevel) {
    const float number = std::fmod(static_cast<float>(currentLevel), totalLevel) + 1.0f;
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);  // shortest form: "1", "2.5"
    return SceneNames::LevelPrefix + (ec == std::errc() ? std::string(buf, end) : std::to_string(number));
}

void GameLoadState::LevelFailed(const std::string& reason) {
    engine::Log::Error(reason);
    Dispose();  // nothing may reach this state once the gameplay scene is gone
    engine::Notice::Show("This level could not be loaded", "Back to the home screen.", 4.0);
    engine::SceneManager::LoadScene(SceneNames::Home);
}

void GameLoadState::Initialize() {
    _context->Install({std::make_shared<GameModel>(GameModel::Load())});
    int currentLevel = UserData::CurrentLevel();
    if (currentLevel < 0) {
        // A count of finished games below zero names no level; play the first.
        engine::Log::Warning("GameLoadState: the stored level count " + std::to_string(currentLevel) +
                             " is below zero; playing the first level");
        currentLevel = 0;
    }
    const std::string sceneName =
        LevelSceneName(currentLevel, _config->GetValue(Game::Config::GameParam::TotalLevel));
    if (!engine::SceneManager::Instance().builders.count(sceneName))
        return LevelFailed("GameLoadState: there is no level scene \"" + sceneName + "\"");
    // The handler is added before the load starts, so the event cannot come too early. The flag
    // keeps a second Initialize without a Dispose between from adding it twice.
    if (!_subscribed) {
        engine::SceneManager::sceneLoaded() += engine::Delegate<void(engine::Scene&, engine::LoadSceneMode)>(
            this, &GameLoadState::OnSceneLoaded);
        _subscribed = true;
    }
    engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
}

void GameLoadState::Dispose() {
    // LevelFailed can get here before anything was subscribed, when the scene name is unknown, so
    // the call must also work with nothing to remove.
    if (!_subscribed) return;
    engine::SceneManager::sceneLoaded() -=
        engine::Delegate<void(engine::Scene&, engine::LoadSceneMode)>(this, &GameLoadState::OnSceneLoaded);
    _subscribed = false;
}

void GameLoadState::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
    engine::SceneManager::SetActiveScene(&scene);
    GameStartBehaviour* bootstrap = GameStartBehaviour::Instance();
    if (!bootstrap) throw LevelLoadError("GameLoadState: no GameStartBehaviour to run the level load on");
    bootstrap->StartCoroutine(Load(&scene));
}

engine::Routine GameLoadState::Load(engine::Scene* scene) {
    co_await engine::WaitForSeconds{0.1};

    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    GameModel* model = _context->Get<GameModel>();
    if (mesh.vertices.empty()) {
        engine::Log::Warning("GameLoadState: level \"" + scene->name() +
                             "\" has no navigation mesh; the level bounds stay as they were");
    } else {
        float minX = std::numeric_limits<float>::max(), minZ = minX;
        // The start value is lowest() and not min(), which is the smallest positive float: a level
        // lying wholly at negative x would otherwise keep a maximum just above zero.
        float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
        for (const glm::vec3& v : mesh.vertices) {
            minX = std::min(minX, v.x);
            minZ = std::min(minZ, v.z);
            maxX = std::max(maxX, v.x);
            maxZ = std::max(maxZ, v.z);
        }
        // Packed as (minX, minZ, maxX, maxZ), height left out: vertices (-3, 0, 2) and (5, 1, -4)
        // give (-3, -4, 5, 2).
        model->LevelBounds = glm::vec4(minX, minZ, maxX, maxZ);
    }

    const std::vector<engine::GameObject*> roots = scene->GetRootGameObjects();
    LevelView* levelView = roots.empty() ? nullptr : roots.front()->GetComponent<LevelView>();
    if (!levelView) {
        // The level's file was refused (its builder logged why) or it was built without a view.
        LevelFailed("GameLoadState: level \"" + scene->name() + "\" has no LevelView on its first root object");
        co_return;
    }
    // The units are collected before the switch, because the menu state reads the list as it
    // starts and throws when it is empty.
    levelView->CollectUnits();
    _context->Install({levelView});
    _gameStateManager->SwitchToState<GameMenuState>();
}

}  // namespace Game::States
