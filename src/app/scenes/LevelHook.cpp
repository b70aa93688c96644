#include "app/scenes/LevelHook.h"

#include "ads/AdBoots.h"
#include "ads/AdSeeAll.h"
#include "ads/AdShield.h"
#include "ads/AdSpeed.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/LevelObjects.h"
#include "engine/core/GameObject.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace app::scenes {
namespace {

// The ad-gated component of a pickup, by its tag; the level view offers it by its list.
void AttachPickup(Game::LevelView& view, const app::level::PickupSetup& setup) {
    engine::GameObject* go = setup.gameObject();
    AdsBase* pickup = nullptr;
    if (setup.tag == "AdSpeed") {
        auto* speed = go->AddComponent<AdSpeed>();
        view.AdSpeeds.push_back(speed);
        return;
    }
    if (setup.tag == "AdShield")
        pickup = go->AddComponent<AdShield>();
    else if (setup.tag == "AdBoots")
        pickup = go->AddComponent<AdBoots>();
    else
        pickup = go->AddComponent<AdSeeAll>();
    (setup.list == "adsSeekerPower" ? view.adsSeekerPower : view.adsHiderPower).push_back(pickup);
}

}  // namespace

void InstallLevelHook() {
    app::level::SetLevelRootHook([](engine::GameObject& root, const app::level::LevelData& level) {
        auto* view = root.AddComponent<Game::LevelView>();
        view->Duration = level.duration;
        // Every seeker sees with the game's own vision sizes; a level could give one its own.
        for (auto* spawn : root.GetComponentsInChildren<app::level::SpawnPoint>(true))
            Game::UnitView::Build(*spawn->gameObject());
        for (auto* setup : root.GetComponentsInChildren<app::level::PickupSetup>(true)) AttachPickup(*view, *setup);
        DressLevelObjects(root);
    });
}

}  // namespace app::scenes
