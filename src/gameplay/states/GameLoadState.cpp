#include "gameplay/states/GameLoadState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameMenuState.h"
#include "gameplay/core/SceneNames.h"
#include "meta/UserData.h"

namespace Game::States {

std::string GameLoadState::LevelSceneName(int currentLevel, float totalLevel) {
    const float number = std::fmod(static_cast<float>(currentLevel), totalLevel) + 1.0f;
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);  // shortest form: "1", "2.5"
    return SceneNames::LevelPrefix + (ec == std::errc() ? std::string(buf, end) : std::to_string(number));
}

void GameLoadState::Initialize() {
    _context->Install({std::make_shared<GameModel>(GameModel::Load())});
    const std::string sceneName =
        LevelSceneName(UserData::CurrentLevel(), _config->GetValue(Game::Config::GameParam::TotalLevel));
    if (!_subscribed) {
        engine::SceneManager::sceneLoaded() += engine::Delegate<void(engine::Scene&, engine::LoadSceneMode)>(
            this, &GameLoadState::OnSceneLoaded);
        _subscribed = true;
    }
    engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
}

void GameLoadState::Dispose() {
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
        float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
        for (const glm::vec3& v : mesh.vertices) {
            minX = std::min(minX, v.x);
            minZ = std::min(minZ, v.z);
            maxX = std::max(maxX, v.x);
            maxZ = std::max(maxZ, v.z);
        }
        model->LevelBounds = glm::vec4(minX, minZ, maxX, maxZ);
    }

    const std::vector<engine::GameObject*> roots = scene->GetRootGameObjects();
    LevelView* levelView = roots.empty() ? nullptr : roots.front()->GetComponent<LevelView>();
    if (!levelView)
        throw LevelLoadError("GameLoadState: the first root object of level \"" + scene->name() +
                             "\" has no LevelView");
    levelView->CollectUnits();
    _context->Install({levelView});
    _gameStateManager->SwitchToState<GameMenuState>();
}

}  // namespace Game::States
