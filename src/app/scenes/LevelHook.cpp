#include "app/scenes/LevelHook.h"

#include "ads/AdBoots.h"
#include "ads/AdSeeAll.h"
#include "ads/AdShield.h"
#include "ads/AdSpeed.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/LevelObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace app::scenes {
namespace {

// A level file that leaves out a seeker's vision means the game's own sizes.
static_assert(app::level::kDefaultCone == Game::VisionSizes{}.cone && app::level::kDefaultCircle == Game::VisionSizes{}.circleRadius,
              "the level files' default vision must be the game's");

// What a pickup gives, as its badge says it.
const char* PowerName(const std::string& tag) {
    if (tag == "AdSpeed") return "SPEED";
    if (tag == "AdShield") return "SHIELD";
    if (tag == "AdBoots") return "BOOTS";
    return "SEE ALL";
}

// Over a pickup: an "Ad" tag with a play mark and the power it gives, so that stepping on it
// is a choice (it plays a rewarded ad). Shown and hidden with the pickup.
void PickupBadge(engine::GameObject* pickup, const std::string& tag) {
    engine::RectTransform* rt = engine::CreateUIObject("AdBadge", nullptr);
    rt->transform()->SetParent(pickup->transform(), false);
    rt->transform()->SetLocalPosition({0.0f, 1.75f, 0.0f});
    rt->SetSizeDelta({260.0f, 140.0f});
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldScale = 0.01f;
    canvas->faceCamera = true;
    canvas->maxScreenShare = 0.06f;
    engine::RectTransform* ad = engine::UIFactory::Place(engine::CreateUIObject("Ad", rt), {0.5f, 1.0f}, {0, -32}, {150, 64});
    auto* adBack = ad->gameObject()->AddComponent<engine::Image>();
    adBack->SetSprite(engine::Sprites::Get("pill"));
    adBack->type = engine::Image::Type::Sliced;
    adBack->SetColor(engine::ColorRGB(0xFFC83D));
    adBack->raycastTarget = false;
    engine::RectTransform* play = engine::UIFactory::Place(engine::CreateUIObject("Play", ad), {0.0f, 0.5f}, {36, 0}, {34, 34});
    auto* playIcon = play->gameObject()->AddComponent<engine::Image>();
    playIcon->SetSprite(engine::Sprites::Get("play"));
    playIcon->SetColor(engine::ColorRGB(0x2B2F45));
    playIcon->raycastTarget = false;
    engine::RectTransform* adTextRt = engine::UIFactory::Place(engine::CreateUIObject("Text", ad), {0.5f, 0.5f}, {18, 0}, {90, 60});
    engine::Text* adText = engine::UIFactory::Label("Label", adTextRt, "Ad", 40.0f);
    adText->SetColor(engine::ColorRGB(0x2B2F45));
    adText->fontStyle = engine::FontStyle::Bold;
    engine::RectTransform* powerRt = engine::UIFactory::Place(engine::CreateUIObject("Power", rt), {0.5f, 0.0f}, {0, 32}, {260, 60});
    engine::Text* power = engine::UIFactory::Label("Label", powerRt, PowerName(tag), 40.0f);
    power->fontStyle = engine::FontStyle::Bold;
    power->outlineWidth = 4.0f;
    power->outlineColor = {0.08f, 0.10f, 0.22f, 0.9f};
}

// The ad-gated component of a pickup, by its tag; the level view offers it by its list.
void AttachPickup(Game::LevelView& view, const app::level::PickupSetup& setup) {
    engine::GameObject* go = setup.gameObject();
    PickupBadge(go, setup.tag);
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
        // A seeker sees with the vision sizes its spawn gives, else with the game's own; the
        // player seeking gets the spawn's seek cone.
        const bool seek = UserData::CurrentPlayMode() == "Seek";
        for (auto* spawn : root.GetComponentsInChildren<app::level::SpawnPoint>(true)) {
            Game::VisionSizes vision;
            vision.cone = seek ? spawn->seekCone : spawn->cone;
            vision.circleRadius = spawn->circle;
            Game::UnitView::Build(*spawn->gameObject(), vision);
        }
        for (auto* setup : root.GetComponentsInChildren<app::level::PickupSetup>(true)) AttachPickup(*view, *setup);
        DressLevelObjects(root);
    });
}

}  // namespace app::scenes
