#include "gameplay/level/LevelView.h"

#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace Game {

void LevelView::Start() { CollectUnits(); }

UnitView* LevelView::PlayerUnit() const {
    if (UserData::CurrentPlayMode() != "Hide") return Seeker();
    return Units.size() < 2 ? nullptr : Units[1];
}

void LevelView::CollectUnits() {
    if (!Units.empty()) return;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (UnitView* unit : root->GetComponentsInChildren<UnitView>()) Units.push_back(unit);
    }
    if (Units.empty()) return;
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < Units.size(); ++i) {
        const glm::vec3 p = Units[i]->transform()->position();
        const float d = p.x * p.x + p.z * p.z;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    std::swap(Units[0], Units[best]);
}

}  // namespace Game
