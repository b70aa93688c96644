/*
 * Builds and takes down the world shared by the level tests: a flat walkable floor, a recording
 * audio device, fixed random seeds, the effect pools of the game view and a ticker that drives the
 * game timer. SetUp must run first; tests then add units, make the level from them, bind the
 * managers they need and step the engine frame by frame. Audio, random numbers, tweens and the nav
 * mesh are global to the engine, so SetUp resets or replaces what it needs and TearDown clears
 * what could reach the next test.
 */
#include "LivingWorld.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/level/CageView.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/StepView.h"
#include "gameplay/ui/BonusGoldFX.h"
#include "gameplay/units/UnitView.h"

namespace {

using engine::GameObject;

// Drives the game timer as the bootstrap does: the frame step in the update pass, the late
// step after every update.
class TimerDriver : public engine::Component {
public:
    // Not owned, and used without a null check, so it has to be set before the first frame is
    // stepped.
    Game::Core::Timer* timer = nullptr;
    void Update() override { timer->FrameStep(); }
    void LateUpdate() override { timer->LateStep(); }
};

// Builds a pool by hand in place of an authored scene. Objects in use go under content, where
// tests look for them, and the pool's own object serves as the storage for the rest.
Game::UI::Pool::ComponentPoolFactory* Pool(const char* name, engine::Prefab prefab, engine::Transform* content) {
    GameObject* go = GameObject::Create(name);
    auto* pool = go->AddComponent<Game::UI::Pool::ComponentPoolFactory>();
    pool->_prefab = std::move(prefab);
    pool->_content = content;
    pool->_poolStorage = go->transform();
    return pool;
}

}  // namespace

void LivingWorld::SetUp() {
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
    // The engine and the gameplay code have separate random generators, so both need a fixed seed
    // for runs to repeat.
    engine::Random::InitState(7);
    Utilities::MathUtil::Seed(7);
    engine::NavMeshSource source;
    // AddFloor takes full side lengths, hence twice floorHalf. The mesh is built before any unit,
    // so agents find it when they are created.
    source.AddFloor(glm::vec3(0.0f), 2.0f * floorHalf, 2.0f * floorHalf);
    engine::NavMesh::Build(source, engine::NavMeshBuildSettings{});

    // All four pools use this one object as content, so a test that walks a pool's children also
    // meets objects of the others and has to filter by component.
    GameObject* effects = GameObject::Create("Effects");
    view = GameObject::Create("GameStart")->AddComponent<GameView>();
    view->CagesPool = Pool("Cages", [](engine::Transform* parent) {
        GameObject* cage = GameObject::Create("Cage", parent);
        cage->AddComponent<Game::CageView>();
        GameObject::Create("Bars", cage->transform());
        return cage;
    }, effects->transform());
    view->SparksEffectPool = Pool("Sparks", [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Sparks", parent);
        go->AddComponent<engine::ParticleSystem>()->SetSettings(engine::ParticleSettings::Sparks());
        return go;
    }, effects->transform());
    view->StepsEffectPool = Pool("Steps", [](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Footprint", parent);
        go->SetLayer(engine::LayerMask::Step);
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        auto* touch = go->AddComponent<engine::SphereCollider>();
        touch->SetTrigger(true);
        touch->SetRadius(0.3f);
        // References that a scene would supply are set by hand here, because the prefab is plain
        // code.
        go->AddComponent<Game::StepView>()->spriteRenderer = sprite;
        return go;
    }, effects->transform());
    view->BonusGoldPool = Pool("Labels", [](engine::Transform* parent) {
        engine::RectTransform* rt = engine::CreateUIObject("Label", nullptr);
        rt->transform()->SetParent(parent, false);
        auto* fx = rt->gameObject()->AddComponent<Game::UI::BonusGoldFX>();
        fx->canvasGroup = rt->gameObject()->AddComponent<engine::CanvasGroup>();
        fx->valueText = rt->gameObject()->AddComponent<engine::Text>();
        return rt->gameObject();
    }, effects->transform());

    // The bounds match the floor built above, from -floorHalf to floorHalf on both axes.
    game.model->LevelBounds = {-floorHalf, -floorHalf, floorHalf, floorHalf};
    // The view is installed after its pools are assigned, so nothing that receives it finds them
    // empty.
    game.Install({view});
    // The driver borrows the timer, which must outlive every frame in which the ticker runs.
    GameObject::Create("Ticker")->AddComponent<TimerDriver>()->timer = timer.get();
}

void LivingWorld::TearDown() {
    // Managers are unbound first, while the game manager, the view and the nav mesh they may use
    // still exist. Tweens are stopped next to last among the world's parts because they would
    // otherwise go on acting on objects of a finished test.
    TearDownBindings();
    manager->Dispose();
    engine::Tween::KillAll();
    engine::NavMesh::Clear();
    engine::AudioDevice::SetDefault(nullptr);
}

// Creates a character whose position is at its feet: a capsule 1.8 high centred at 0.9 spans
// heights 0 to 1.8. The agent has the same 0.4 radius, so path finding and collision agree on its
// width. Call it before MakeLevel, or the level will not list the unit.
Game::UnitView* LivingWorld::AddUnit(const std::string& name, glm::vec3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    go->AddComponent<engine::NavMeshAgent>()->SetRadius(0.4f);
    auto* unit = go->AddComponent<Game::UnitView>();
    go->AddComponent<Game::FootstepView>()->_unitView = unit;
    unit->BehaviourTreeRunner = go->AddComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    unit->BubbleController = Game::BubbleController::Build(*go);
    // The list keeps the order of creation, and tests rely on it when they pick a unit by index.
    units.push_back(unit);
    return unit;
}

// Copies the units known so far and installs the level. Coins and doors may still be assigned to
// the returned level, as long as this is done before binding the manager that uses them.
Game::LevelView* LivingWorld::MakeLevel() {
    GameObject* root = GameObject::Create("Level");
    level = root->AddComponent<Game::LevelView>();
    level->Units = units;
    game.Install({level});
    return level;
}

void LivingWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step();
}
