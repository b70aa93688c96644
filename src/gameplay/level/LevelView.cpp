/*
 * Gathers the level's participants and decides which ad pickups stand in it. Pickups are settled
 * in Awake from the profile's play mode, while units, coins and doors are collected in Start by
 * walking the root objects of the loaded scenes. The order of Units then carries the roles, so the
 * lookups by index depend on the collection having run.
 */
#include "gameplay/level/LevelView.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "ads/AdSpeed.h"
#include "ads/AdsBase.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "gameplay/level/CoinView.h"
#include "gameplay/level/DoorView.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace Game {

namespace {

// A pickup shows itself only while a rewarded ad can be shown, from the first frame on.
void Offer(AdsBase* pickup) {
    pickup->InitialzeAd();
    pickup->gameObject()->SetActive(AdsManager::IsRewardAdsReady());
}

}  // namespace

void LevelView::Awake() { OfferPickups(); }

void LevelView::Start() { CollectUnits(); }

void LevelView::OfferPickups() {
    // Power-ups by mode.
    const bool seek = UserData::CurrentPlayMode() == "Seek";
    // In "Seek" the hider pickups are switched off and the seeker ones offered; any other mode
    // does the reverse.
    for (AdsBase* pickup : seek ? adsHiderPower : adsSeekerPower)
        if (pickup) pickup->gameObject()->SetActive(false);
    for (AdsBase* pickup : seek ? adsSeekerPower : adsHiderPower)
        if (pickup) Offer(pickup);
    // One speed pickup. Level files without one are refused when they load; a level built
    // in code (a test's) may simply offer none.
    if (AdSpeeds.empty()) return;
    int index = engine::Random::Range(0, static_cast<int>(AdSpeeds.size()));
    // All places are hidden before one is offered, since hiding afterwards would switch off the
    // chosen one too.
    for (AdSpeed* pickup : AdSpeeds)
        if (pickup) pickup->gameObject()->SetActive(false);
    // Keeps a draw equal to the upper bound inside the list: with three places, 3 becomes 2.
    index = std::min(index, static_cast<int>(AdSpeeds.size()) - 1);
    if (AdSpeed* chosen = AdSpeeds[static_cast<std::size_t>(index)]) Offer(chosen);
}

// In "Hide" a level with a single unit gives nullptr rather than falling back to the seeker.
UnitView* LevelView::PlayerUnit() const {
    if (UserData::CurrentPlayMode() != "Hide") return Seeker();
    return Units.size() < 2 ? nullptr : Units[1];
}

void LevelView::CollectUnits() {
    if (!Units.empty()) return;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            for (UnitView* unit : root->GetComponentsInChildren<UnitView>()) Units.push_back(unit);
            for (CoinView* coin : root->GetComponentsInChildren<CoinView>()) Coins.push_back(coin);
            for (DoorView* door : root->GetComponentsInChildren<DoorView>()) Doors.push_back(door);
        }
    }
    if (Units.empty()) return;
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < Units.size(); ++i) {
        const glm::vec3 p = Units[i]->transform()->position();
        // Squared distance on the ground is enough for comparing, and height is ignored: (3, 5, 4)
        // gives 25.
        const float d = p.x * p.x + p.z * p.z;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // A swap moves only two units: A, B, C with C nearest becomes C, B, A, so B keeps slot 1.
    std::swap(Units[0], Units[best]);
}

void LevelView::EternalFootStep() {
    for (UnitView* unit : Units)
        if (auto* feet = unit ? unit->GetComponent<FootstepView>() : nullptr) feet->OnEternalWet();
}

}  // namespace Game
