/*
 * Plays one level with AI characters alone and counts what happens. The scene builder checks and
 * builds the level, aims the camera and hands level and view to the demo object. Start then wires
 * up the game's managers and gives the hiders their agents at once, while Update lets the seeker
 * in after a delay and ends the hunt. Units[0] is the seeker and the later indices are hiders; the
 * loops that begin at 1 rely on that order.
 */
#include "app/demo/HuntDemo.h"

#include <algorithm>
#include <limits>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "app/scenes/LevelObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "gameplay/ai/AITasks.h"
#include "gameplay/ai/AgentBaseAI.h"
#include "gameplay/ai/GoToNoise.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/ai/bt/NodeRegistry.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/GameSetUp.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/CagesManager.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/CoinsManager.h"
#include "gameplay/level/HearStepsManager.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/level/RescueUnitsManager.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/UnitView.h"
#include "meta/NameUltility.h"
#include "meta/SkinData.h"

namespace app {

namespace {

// Returns a reference to the stored pointer, so Start and OnDestroy can assign through it.
HuntDemo*& Current() {
    static HuntDemo* demo = nullptr;
    return demo;
}

// Packs the navigation mesh's extent on the ground as (min x, min z, max x, max z), so the
// vector's y and z hold a world z and a world x. Vertices (-3, 0, 2) and (5, 0, -4) give (-3, -4,
// 5, 2). An empty mesh gives zeros instead of the inverted start values.
glm::vec4 FloorBounds() {
    const engine::NavMeshTriangulation mesh = engine::NavMesh::CalculateTriangulation();
    glm::vec4 b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const glm::vec3& v : mesh.vertices) {
        b.x = std::min(b.x, v.x);
        b.y = std::min(b.y, v.z);
        b.z = std::max(b.z, v.x);
        b.w = std::max(b.w, v.z);
    }
    return mesh.vertices.empty() ? glm::vec4(0.0f) : b;
}

}  // namespace

HuntDemo* FindHuntDemo() { return Current(); }

HuntDemo::HuntDemo() = default;
HuntDemo::~HuntDemo() = default;

Game::GameManager* HuntDemo::Manager() const { return _game ? _game->manager.get() : nullptr; }

void HuntDemo::Start() {
    Current() = this;
    // Returning here leaves _ready false, which turns Update and LateUpdate into no-ops.
    if (!level || !gameView) {
        engine::Log::Error("HuntDemo: no level to play");
        return;
    }
    level->CollectUnits();
    // The task nodes go into the default registry before the two trees are loaded.
    AITasks::Register(BehaviourTreeAI::NodeRegistry::Default());
    _hiderTree = BehaviourTreeAI::BehaviourTreeLoader::Load("HiderTree");
    _seekerTree = BehaviourTreeAI::BehaviourTreeLoader::Load("SeekerTree");

    _game = std::make_unique<Game::GameSetUp>();
    // The bounds are filled in before Install and the Bind calls, so whatever those set up can
    // already read them.
    _game->model->LevelBounds = FloorBounds();
    _game->Install({gameView, level});
    _game->Bind(std::make_shared<Game::CagesManager>(), gameView);
    _game->Bind(std::make_shared<Game::RescueUnitsManager>(), level);
    _game->Bind(std::make_shared<Game::CoinsManager>(), level);
    _game->Bind(std::make_shared<Game::HearStepsManager>(true), level);

    // The name is stored as a string of its own, so a record stays readable after its unit is
    // destroyed.
    _game->manager->UNIT_KILLED += [this](Game::UnitView* u) { catches.push_back({_frame, u->gameObject()->name()}); };
    _game->manager->UNIT_RESCUED += [this](Game::UnitView* u) { rescues.push_back({_frame, u->gameObject()->name()}); };
    _game->manager->UNIT_SOUND += [this](glm::vec3) { ++noisesHeard; };

    const std::vector<std::string> names = NameUltility::Get6RandomNames();
    std::vector<Game::UnitView*>& units = level->Units;
    for (std::size_t k = 0; k < units.size(); ++k) {
        if (engine::Text* label = units[k]->Username) {
            // The index wraps round, so names repeat when there are more units than names.
            label->SetText(names[k % names.size()]);
            label->SetEnabled(true);
        }
    }
    for (std::size_t k = 1; k < units.size(); ++k) {
        // CreateEnemy must come right before MakeAgent, which picks up the newest controller.
        _game->manager->CreateEnemy(units[k], true, true);
        MakeAgent(units[k], true);
    }
    const double now = engine::Time::time();
    // The level's time counts from the end of the hide phase. Set up at second 2 with a delay of 5
    // and a Duration of 60, the hunt starts after second 7 and runs out after second 67.
    _huntAt = now + _game->config->GetValue(Game::Config::GameParam::GameStartDelayDuration);
    _endAt = _huntAt + level->Duration;
    _ready = true;
}

std::shared_ptr<AgentBaseAI> HuntDemo::MakeAgent(Game::UnitView* unit, bool isVictim) {
    // The controller comes from the manager, not from the unit: a hider gets the last entry of
    // Enemies(), the seeker gets Seeker. Another CreateEnemy in between would pair the agent with
    // the wrong controller.
    std::shared_ptr<Game::Enemy::EnemyController> controller =
        isVictim ? _game->manager->Enemies().back() : _game->manager->Seeker;
    auto agent = AgentBaseAI::SetUpUnit(controller, isVictim ? *_hiderTree : *_seekerTree, level, _game->config.get(),
                                        _game->model.get(), _game->manager.get());
    _agents.push_back(agent);
    (void)unit;
    return agent;
}

void HuntDemo::StartHunt() {
    // Set first, and tested by Update, so the seeker is created once.
    huntStarted = true;
    _game->manager->CreateEnemy(level->Units[0], false, true);
    MakeAgent(level->Units[0], false);
}

void HuntDemo::End() {
    ended = true;
    _game->manager->isGameEnd = true;
    _game->manager->DisposeEntity();
    int free = 0;
    for (std::size_t k = 1; k < level->Units.size(); ++k) {
        if (level->Units[k]->IsDied()) continue;
        level->Units[k]->PlayWin();
        ++free;
    }
    engine::Log::Info("Hunt over after " + std::to_string(_frame) + " frames: " + std::to_string(catches.size()) +
                      " catches, " + std::to_string(rescues.size()) + " releases, " + std::to_string(noisesHeard) +
                      " noises heard, " + std::to_string(noisesReached) + " reached, " + std::to_string(free) +
                      " hiders free");
}

void HuntDemo::Update() {
    if (!_ready) return;
    // Counted before the timers step, so an event raised by a timer carries the current frame's
    // number. Counting and timers go on after the hunt has ended.
    ++_frame;
    _game->timer->FrameStep();
    if (ended) return;
    const double now = engine::Time::time();
    if (!huntStarted && now > _huntAt) StartHunt();
    // Starts false when there are no hiders; otherwise the empty loop would leave it true and end
    // the hunt at once.
    bool everyHiderCaught = level->Units.size() > 1;
    for (std::size_t k = 1; k < level->Units.size(); ++k) everyHiderCaught &= level->Units[k]->IsCaught();
    if ((now > _endAt && !endless) || everyHiderCaught) End();
}

void HuntDemo::LateUpdate() {
    if (!_ready) return;
    _game->timer->LateStep();
    if (!huntStarted) return;
    if (auto* runner = level->Units[0]->gameObject()->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>()) {
        if (BehaviourTreeAI::BehaviourTree* tree = runner->GetTree()) {
            GoToNoise* noise = nullptr;
            BehaviourTreeAI::BehaviourTree::Traverse(tree->RootNode.get(), [&](BehaviourTreeAI::Node& node) {
                // The traversal has no early exit here, so this test keeps the first GoToNoise
                // node found.
                if (!noise) noise = dynamic_cast<GoToNoise*>(&node);
            });
            if (noise && noise->State == BehaviourTreeAI::Node::NodeState::Success && !noise->IsStart) ++noisesReached;
        }
    }
}

// The scene is going with everything the mediators would hand back (pools, level objects), so
// they are dropped as they stand: unbinding would move pooled effects between objects that
// are being destroyed.
void HuntDemo::OnDestroy() {
    // Cleared only if it still points here, so a demo that has started since keeps its
    // registration.
    if (Current() == this) Current() = nullptr;
    if (_game) _game->DropBindings();
    _agents.clear();
}

void RegisterHuntDemo(const std::string& levelName) {
    // The level name is captured by value because the builder runs later, when the scene is
    // loaded.
    engine::SceneManager::RegisterBuilder(SceneNames::HuntDemo, [levelName](engine::Scene&) {
        app::level::CheckedLevel checked = app::level::CheckLevelFile(app::level::LevelPath(levelName));
        if (!checked.level) {
            engine::Log::Error("HuntDemo: level " + levelName + " refused");
            return;
        }
        engine::GameObject* root = app::level::BuildLevel(std::move(checked));
        auto* levelView = root ? root->GetComponent<Game::LevelView>() : nullptr;

        // The game's own camera, on the seeker: the hunt happens around it.
        Game::CameraFollower* follower = Game::CameraFollower::BuildRig();
        if (levelView) {
            // Collected here already because the camera needs its target now; Start collects again
            // before it uses the units.
            levelView->CollectUnits();
            if (!levelView->Units.empty()) follower->SetTarget(levelView->Units[0]->gameObject());
        }

        engine::GameObject* holder = engine::GameObject::Create("HuntDemo");
        auto* view = holder->AddComponent<GameView>();
        view->OutlineMaterials = {engine::Material::Outline(engine::ColorRGB(0x212121))};
        scenes::BuildEffectPools(*holder, *view);
        auto* demo = holder->AddComponent<HuntDemo>();
        demo->level = levelView;
        demo->gameView = view;
    });
}

}  // namespace app
