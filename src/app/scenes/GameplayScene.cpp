/*
 * Assembles the gameplay scene in code: camera rig, canvases, spawner, and a bootstrap object that
 * ties them together. GameView is the shared meeting point, receiving the camera follower and
 * outline material directly and the HUDs through their Build functions. The entry behaviour is
 * added after all of these and gets the behaviour trees and the restart cover's parts.
 */
#include "app/scenes/GameplayScene.h"

#include <memory>
#include <string>

#include "app/scenes/LevelObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/ai/AITasks.h"
#include "gameplay/ai/bt/BehaviourTree.h"
#include "gameplay/ai/bt/BehaviourTreeLoader.h"
#include "gameplay/ai/bt/NodeRegistry.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/EffectStarter.h"
#include "gameplay/level/ObjectSpawner.h"
#include "gameplay/ui/EndGameHud.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/MenuHud.h"
#include "gameplay/ui/PauseHud.h"
#include "gameplay/ui/UnitsHolderHud.h"

namespace app::scenes {
namespace {

// The gameplay HUDs, bottom to top. A new HUD: its class, its Build (which sets its GameView
// field), and a line here.
constexpr engine::ScreenFactory kHuds[] = {
    Game::UI::MenuHud::Build,
    Game::UI::GameHud::Build,
    Game::UI::UnitsHolderHud::Build,
    Game::UI::PauseHud::Build,
    Game::UI::EndGameHud::Build,
};

// The node types are registered before the load, so that the tree can find them by name. A failed
// load is logged and gives null instead of letting the exception end the scene's construction, so
// the caller may be left without a tree.
std::shared_ptr<BehaviourTreeAI::BehaviourTree> LoadTree(const char* name) {
    AITasks::Register(BehaviourTreeAI::NodeRegistry::Default());
    try {
        return std::shared_ptr<BehaviourTreeAI::BehaviourTree>(
            BehaviourTreeAI::BehaviourTreeLoader::Load(name));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Gameplay scene: behaviour tree \"") + name +
                           "\" not loaded: " + e.what());
        return nullptr;
    }
}

// A burst of confetti that plays each time it is shown.
engine::GameObject* Confetti(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Confetti", parent);
    // Switched off before the components are added, so the effect does not play while it is still
    // being set up.
    go->SetActive(false);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->SetSettings(engine::ParticleSettings::Confetti());
    go->AddComponent<EffectStarter>()->particle = particles;
    return go;
}

}  // namespace

void BuildGameplayScene(engine::Scene&) {
    using engine::UIFactory;
    Game::CameraFollower* follower = Game::CameraFollower::BuildRig();

    // The second argument is the sorting order: 0 here keeps the HUDs below the cover's 10.
    engine::Canvas* hudCanvas = UIFactory::ScreenCanvas("HUD", 0);

    // The "Finding Player" cover of a restart, above everything.
    engine::Canvas* transitionCanvas = UIFactory::ScreenCanvas("Transition", 10);
    engine::RectTransform* transition =
        UIFactory::Stretch(engine::CreateUIObject("TransitionCover", UIFactory::Root(transitionCanvas)));
    transition->gameObject()->AddComponent<engine::Image>()->SetColor(engine::ColorRGB(0x263238));
    auto* transitionGroup = transition->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Text* playerNum = UIFactory::Label("PlayerNum", transition, "Finding Player 0/6", 80.0f);
    // Hidden until a restart needs it; the entry behaviour receives its group and label below.
    transition->gameObject()->SetActive(false);

    // Stores the Confetti function itself, not an instance, so nothing is created until the
    // spawner calls it.
    engine::GameObject::Create("ObjectSpawner")->AddComponent<ObjectSpawner>()->fx_confettie = Confetti;

    // The bootstrap object: the scene's views first, the entry object last so that its start
    // registers them all.
    engine::GameObject* bootstrap = engine::GameObject::Create("GameStart");
    auto* gameView = bootstrap->AddComponent<GameView>();
    gameView->CameraFollower = follower;
    gameView->OutlineMaterials = {engine::Material::Outline(engine::ColorRGB(0x212121))};
    // GameView must already be on the bootstrap object, because each HUD's Build sets its own
    // field there.
    UIFactory::Build({UIFactory::Root(hudCanvas), bootstrap}, kHuds);
    BuildEffectPools(*bootstrap, *gameView);

    auto* start = bootstrap->AddComponent<Game::GameStartBehaviour>();
    // Either tree can be null here if its load failed.
    start->hiderBehaviour = LoadTree("HiderTree");
    start->seekerBehaviour = LoadTree("SeekerTree");
    start->transitionCanvasGroup = transitionGroup;
    start->playerNumText = playerNum;
}


}  // namespace app::scenes
