/*
 * Turns a freshly built level into a playable one and stocks the gameplay view with reusable
 * effects. DressLevelObjects finds elements by the setup components the level builder left on them
 * and adds the matching gameplay components, copying tuning values across. It relies on each
 * character already having its UnitView and passes over a spawn without one. BuildEffectPools
 * hands the Make functions to the pools as prefabs, so each must return a complete object with its
 * component links set.
 */
#include "app/scenes/LevelObjects.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "app/level/LevelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/CageView.h"
#include "gameplay/level/CoinView.h"
#include "gameplay/level/DoorView.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/level/StepView.h"
#include "gameplay/level/WallFader.h"
#include "gameplay/ui/BonusGoldFX.h"
#include "gameplay/units/UnitView.h"

namespace app::scenes {
namespace {

using engine::GameObject;
using engine::Transform;

// Half of this is 0.275, so the trigger radius of 0.3 reaches just past the middle of each edge of
// the print.
constexpr float kFootprintSize = 0.55f;
constexpr float kFootprintTouch = 0.3f;  // radius of the print's trigger, found by seekers

// --- Pool templates ----------------------------------------------------------------------------

GameObject* MakeCage(Transform* parent) {
    // The root carries only the CageView; all the meshes hang under Bars, so they can be handled
    // as one group.
    GameObject* cage = GameObject::Create("Cage", parent);
    cage->AddComponent<Game::CageView>();
    GameObject* bars = GameObject::Create("Bars", cage->transform());
    const engine::MaterialPtr metal = engine::Material::Lit(engine::ColorRGB(0x546E7A), "CageMetal");
    // One mesh and one material serve all twelve bars. Heights count from the middle of a
    // cylinder: a bar 2.1 high placed at 1.05 stands on the ground and ends at the rim.
    const engine::MeshPtr bar = engine::MeshBuilder::Cylinder(0.035f, 2.1f, 8);
    const engine::MeshPtr hoop = engine::MeshBuilder::Cylinder(0.68f, 0.08f, 28);
    // The top is a hoop, open in the middle: a solid lid hid whoever stood behind the cage.
    const engine::MeshPtr rim = engine::MeshBuilder::Ring(0.56f, 0.72f, 28);
    constexpr int kBars = 12;
    // Must stay within the rim's band of 0.56 to 0.72: with the bar's own radius of 0.035, a bar
    // covers 0.615 to 0.685.
    constexpr float kRadius = 0.65f;
    for (int i = 0; i < kBars; ++i) {
        // A full turn split into twelve steps of 30 degrees. Bar 0 stands at (0, 0.65) in x and z,
        // bar 3, a quarter turn on, at (0.65, 0). The cast keeps the division in floating point.
        const float a = 6.2831853f * static_cast<float>(i) / kBars;
        GameObject* b = GameObject::Create("Bar", bars->transform());
        b->transform()->SetLocalPosition({kRadius * std::sin(a), 1.05f, kRadius * std::cos(a)});
        engine::MeshRenderer::Attach(b, bar, metal);
    }
    GameObject* base = GameObject::Create("Hoop", bars->transform());
    base->transform()->SetLocalPosition({0, 0.04f, 0});
    engine::MeshRenderer::Attach(base, hoop, metal);
    GameObject* top = GameObject::Create("Hoop", bars->transform());
    top->transform()->SetLocalPosition({0, 2.1f, 0});
    engine::MeshRenderer::Attach(top, rim, metal);
    return cage;
}

GameObject* MakeSparks(Transform* parent) {
    GameObject* go = GameObject::Create("Sparks", parent);
    auto* sparks = go->AddComponent<engine::ParticleSystem>();
    // Starts from the stock spark settings and changes just the two colours before handing the
    // whole set over.
    engine::ParticleSettings s = engine::ParticleSettings::Sparks();
    s.colorA = engine::ColorRGB(0xFFE082);
    s.colorB = engine::ColorRGB(0xFFB300);
    sparks->SetSettings(s);
    return go;
}

GameObject* MakeFootprint(Transform* parent) {
    GameObject* go = GameObject::Create("Footprint", parent);
    // The layer marks prints apart from other colliders, so a query can be limited to them.
    go->SetLayer(engine::LayerMask::Step);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get("footprint");
    sprite->flatOnGround = true;
    sprite->size = {kFootprintSize, kFootprintSize};
    auto* touch = go->AddComponent<engine::SphereCollider>();
    touch->SetTrigger(true);
    // Seekers find prints with an overlap query; walking over one is nothing to anybody.
    touch->SetQueryOnly(true);
    touch->SetRadius(kFootprintTouch);
    // The StepView needs the link to the sprite made above; nothing else here sets it.
    go->AddComponent<Game::StepView>()->spriteRenderer = sprite;
    return go;
}

GameObject* MakeCoinLabel(Transform* parent) {
    // Created without a parent and attached afterwards, because a pool hands over a plain
    // Transform. Passing false keeps the label's local placement instead of its world one.
    engine::RectTransform* rt = engine::CreateUIObject("CoinLabel", nullptr);
    rt->transform()->SetParent(parent, false);
    rt->SetSizeDelta({260, 110});
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    // Canvas units to world units: the 260 by 110 label comes out about 3.1 by 1.3 in the world.
    canvas->worldScale = 0.012f;
    canvas->faceCamera = true;
    canvas->maxScreenShare = 0.08f;  // bubbles keep their size in a close-up
    auto* fx = rt->gameObject()->AddComponent<Game::UI::BonusGoldFX>();
    // The effect reaches its canvas group and text through these two fields, so both must be set
    // before the template is returned. The "+0" is a stand-by text.
    fx->canvasGroup = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    fx->valueText = engine::UIFactory::Label("Value", rt, "+0", 84.0f);
    fx->valueText->SetColor(engine::ColorRGB(0xFFD54F));
    fx->valueText->outlineWidth = 4.0f;
    return rt->gameObject();
}

// Gives each pool its own object under the bootstrap, which doubles as the storage for its items,
// while content is the place for items in use. The prefab is taken by value and moved into the
// pool.
Game::UI::Pool::ComponentPoolFactory* Pool(GameObject& bootstrap, const char* name, engine::Prefab prefab, int count,
                                           Transform* content) {
    GameObject* go = GameObject::Create(name, bootstrap.transform());
    auto* pool = go->AddComponent<Game::UI::Pool::ComponentPoolFactory>();
    pool->_prefab = std::move(prefab);
    pool->_count = count;
    pool->_content = content;
    pool->_poolStorage = go->transform();
    return pool;
}

}  // namespace

// Meant to run once for a level root: fading walls, doors and coins get their components without a
// check, so a second run would double them. A level with no "Walls" child simply skips that part.
void DressLevelObjects(GameObject& root) {
    // The camera may see through the walls and doors when they hide the player.
    if (engine::Transform* walls = root.transform()->Find("Walls"))
        for (std::size_t i = 0; i < walls->childCount(); ++i)
            walls->GetChild(i)->gameObject()->AddComponent<Game::FadingWall>();
    for (auto* setup : root.GetComponentsInChildren<app::level::DoorSetup>(true)) {
        setup->gameObject()->AddComponent<Game::FadingWall>();
        auto* door = setup->gameObject()->AddComponent<Game::DoorView>();
        // Stays null if the level gave this door no box collider.
        door->_box = setup->gameObject()->GetComponent<engine::BoxCollider>();
        door->_angleOffset = setup->def.angleOffset;
        door->_lerpFactor = setup->def.lerpFactor;
        door->_speedFading = setup->def.speedFading;
    }
    for (auto* setup : root.GetComponentsInChildren<app::level::CoinSetup>(true))
        setup->gameObject()->AddComponent<Game::CoinView>()->Value = setup->value;
    for (auto* spawn : root.GetComponentsInChildren<app::level::SpawnPoint>(true)) {
        GameObject* character = spawn->gameObject();
        auto* unit = character->GetComponent<Game::UnitView>();
        // The level hook builds the units before this runs; a spawn without one gets no feet,
        // bubbles or behaviour tree.
        if (!unit) continue;
        // Unlike the doors and coins, each part of a character is added only when missing, so
        // whatever the unit already brings is kept.
        if (!character->GetComponent<Game::FootstepView>())
            character->AddComponent<Game::FootstepView>()->_unitView = unit;
        if (!unit->BubbleController) unit->BubbleController = Game::BubbleController::Build(*character);
        // An empty field does not prove there is no runner: one already on the character is linked
        // first, and a new one is added only if none is found, so there are never two.
        if (!unit->BehaviourTreeRunner) {
            unit->BehaviourTreeRunner = character->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
            if (!unit->BehaviourTreeRunner)
                unit->BehaviourTreeRunner = character->AddComponent<BehaviourTreeAI::BehaviourTreeRunner>();
        }
    }
}

void BuildEffectPools(GameObject& bootstrap, GameView& view) {
    // The shared parent of effects in use has no parent of its own, so they do not move with the
    // bootstrap object.
    GameObject* world = GameObject::Create("LevelEffects");
    view.CagesPool = Pool(bootstrap, "CagesPool", MakeCage, 6, world->transform());
    view.SparksEffectPool = Pool(bootstrap, "SparksEffectPool", MakeSparks, 4, world->transform());
    view.StepsEffectPool = Pool(bootstrap, "StepsEffectPool", MakeFootprint, 48, world->transform());
    view.BonusGoldPool = Pool(bootstrap, "BonusGoldPool", MakeCoinLabel, 4, world->transform());
}

}  // namespace app::scenes
