/*
 * Builds the home and gameplay scenes, with the skins and the level hook they use.
 * RegisterSpineScenes hands functions to Prefabs, LevelBuilder and SceneManager, which run them
 * later. BuildHomeScene links its buttons into a HomeMenu, whose tap handlers load the gameplay
 * scene; BuildGameplayScene gathers the camera follower and the HUDs in GameView and puts the
 * entry component on the same object. CreateAppWideObjects stands apart and makes the managers
 * that stay across scene loads.
 */
#include "app/scenes/SpineScenes.h"

#include <string>

#include "ads/AdsManager.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/HomeMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/ai/BehaviourTree.h"
#include "gameplay/ai/BehaviourTreeLoader.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/GameView.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/MenuHud.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"
#include "meta/GameHandler.h"

namespace app::scenes {
namespace {

using engine::RectTransform;

// With the anchors on opposite corners the size delta is added to the parent's size, so zero means
// exactly as large as the parent, and the rect follows when the parent is resized.
RectTransform* Stretch(RectTransform* rt) {
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// Both anchors on one point make the size delta the real size and the position an offset from that
// point: anchor {0.5, 0.2} with position {-240, 0} lies 240 units left of the middle, a fifth of
// the way up the parent.
RectTransform* Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Text* Label(const char* name, RectTransform* parent, const std::string& text, float size) {
    RectTransform* rt = Stretch(engine::CreateUIObject(name, parent));
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    return label;
}

// Builds the look and the Button but attaches no click handler; that is left to the component that
// gets the pointer, as HomeMenu::Start does. The width is fixed at 420, so a centred pair at -240
// and 240 spans -450 to -30 and 30 to 450, with a gap of 60 between.
engine::Button* MakeButton(const char* name, RectTransform* parent, const std::string& caption,
                           engine::Color color, glm::vec2 anchor, glm::vec2 position) {
    RectTransform* rt = Place(engine::CreateUIObject(name, parent), anchor, position, {420.0f, 160.0f});
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(color);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    Label("Caption", rt, caption, 64.0f);
    return button;
}

engine::Canvas* MakeCanvas(const char* name, int order) {
    RectTransform* rt = engine::CreateUIObject(name, nullptr);
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = order;
    return canvas;
}

// A failed load is logged and returned as null, so one bad tree does not stop the scene from being
// built; the caller stores the null as it is.
std::shared_ptr<BehaviourTreeAI::BehaviourTree> LoadTree(const char* name) {
    try {
        return std::shared_ptr<BehaviourTreeAI::BehaviourTree>(
            BehaviourTreeAI::BehaviourTreeLoader::Load(name));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Gameplay scene: behaviour tree \"") + name +
                           "\" not loaded: " + e.what());
        return nullptr;
    }
}

// The id must point to text that lives as long as the program, since copies of this struct hold
// just the pointer; the literals in the table do. The two colours are passed to ColorRGB as they
// stand.
struct SkinLook {
    const char* id;
    std::uint32_t body;
    std::uint32_t hat;
};
// The ids become lookup keys with a prefix, so Hide_Skin0 is registered as "Skin/Hide_Skin0".
// Renaming an id here breaks code that asks for the old key.
constexpr SkinLook kSkins[] = {
    {"Hide_Skin0", 0x4FC3F7, 0xFFFFFF}, {"Hide_Skin1", 0x81C784, 0xFFD54F},
    {"Hide_Skin2", 0xFFB74D, 0x6D4C41}, {"Hide_Skin3", 0xBA68C8, 0xF06292},
    {"Seek_Skin0", 0xE53935, 0x212121}, {"Seek_Skin1", 0x5C6BC0, 0xFFCA28},
    {"Seek_Skin2", 0x455A64, 0xEF5350},
};

// A name over a character's head, on a small world canvas that faces the camera.
engine::Text* NameLabel(engine::GameObject* character) {
    RectTransform* canvasRt = engine::CreateUIObject("NameLabel", nullptr);
    canvasRt->transform()->SetParent(character->transform(), false);
    canvasRt->transform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
    canvasRt->SetSizeDelta({360.0f, 90.0f});
    auto* canvas = canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldScale = 0.01f;
    canvas->faceCamera = true;
    engine::Text* label = Label("Name", canvasRt, "", 56.0f);
    // Starts empty and disabled, so nothing is drawn until a name is set and the label is enabled.
    label->SetEnabled(false);
    return label;
}

}  // namespace

void RegisterSkinPrefabs() {
    for (const SkinLook& look : kSkins) {
        const std::string id = look.id;
        // The lambda runs after this loop is over, so it takes look and id by value; a reference
        // to id would dangle once the iteration ends.
        engine::Prefabs::Register("Skin/" + id, [look, id](engine::Transform* parent) {
            engine::GameObject* model = engine::GameObject::Create("Model_" + id, parent);
            // The first child carries the body's renderer (the one visibility and outlines act on).
            engine::GameObject* body = engine::GameObject::Create("Body", model->transform());
            body->transform()->SetLocalPosition({0.0f, 0.9f, 0.0f});
            engine::MeshRenderer::Attach(body, engine::MeshBuilder::Capsule(0.42f, 1.5f),
                                         engine::Material::Lit(engine::ColorRGB(look.body), id));
            // Hung under Body and not under the model, so Body stays the first child and the hat
            // moves with it. Its height adds up to 0.9 + 0.85 = 1.75 above the model's origin.
            engine::GameObject* head = engine::GameObject::Create("Hat", body->transform());
            head->transform()->SetLocalPosition({0.0f, 0.85f, 0.0f});
            engine::MeshRenderer::Attach(head, engine::MeshBuilder::Cone(0.3f, 0.4f),
                                         engine::Material::Lit(engine::ColorRGB(look.hat), id + "_Hat"));
            return model;
        });
    }
}

// Stores the hook; its body runs later, when a level root is built. It captures nothing, so what
// it works on comes from root and level.
void InstallLevelHook() {
    app::level::SetLevelRootHook([](engine::GameObject& root, const app::level::LevelData& level) {
        auto* view = root.AddComponent<Game::LevelView>();
        view->Duration = level.duration;
        for (auto* spawn : root.GetComponentsInChildren<app::level::SpawnPoint>(true)) {
            engine::GameObject* character = spawn->gameObject();
            auto* unit = character->GetComponent<Game::UnitView>();
            // A UnitView already on the character is kept, as is a name label already linked
            // further down, so neither is added twice.
            if (!unit) unit = character->AddComponent<Game::UnitView>();
            // The level's plain body is the look until the first skin is put on.
            if (engine::Transform* body = character->transform()->Find("Body"))
                unit->AdoptModel(body->gameObject());
            if (!unit->Username) unit->Username = NameLabel(character);
        }
    });
}

void BuildGameplayScene(engine::Scene&) {
    // Camera rig: the follower keeps this authored offset from the followed character.
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->SetTag("MainCamera");
    // Height 17 and distance 12 call for a pitch of atan(17 / 12), about 54.8 degrees, which the
    // 55 below matches; moving the rig alone would shift the view off the origin.
    rig->transform()->SetPosition({0.0f, 17.0f, -12.0f});
    rig->transform()->SetEulerAngles({55.0f, 0.0f, 0.0f});
    rig->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
    auto* follower = rig->AddComponent<Game::CameraFollower>();
    follower->lerpFactor = 0.12f;
    follower->ZoomDuration = 1.0f;

    engine::Canvas* hudCanvas = MakeCanvas("HUD", 0);
    RectTransform* hudRoot = hudCanvas->gameObject()->GetComponent<RectTransform>();

    // Menu HUD: the two mode buttons and the level name.
    RectTransform* menuRt = Stretch(engine::CreateUIObject("MenuHud", hudRoot));
    auto* menu = menuRt->gameObject()->AddComponent<Game::UI::MenuHud>();
    menu->BtnHide =
        MakeButton("BtnHide", menuRt, "HIDE", engine::ColorRGB(0x43A047), {0.5f, 0.2f}, {-240.0f, 0.0f});
    menu->BtnSeek =
        MakeButton("BtnSeek", menuRt, "SEEK", engine::ColorRGB(0xE53935), {0.5f, 0.2f}, {240.0f, 0.0f});
    RectTransform* levelName =
        Place(engine::CreateUIObject("TxtLevelName", menuRt), {0.5f, 0.88f}, {0, 0}, {900, 160});
    menu->TxtLevelName = levelName->gameObject()->AddComponent<engine::Text>();
    menu->TxtLevelName->fontSize = 110.0f;
    menuRt->gameObject()->SetActive(false);

    // Game HUD: the loading cover the intro fades out, and the call-for-help button.
    RectTransform* gameRt = Stretch(engine::CreateUIObject("GameHud", hudRoot));
    auto* gameHud = gameRt->gameObject()->AddComponent<Game::UI::GameHud>();
    RectTransform* cover = Stretch(engine::CreateUIObject("ImgLoadTransition", gameRt));
    cover->gameObject()->AddComponent<engine::Image>()->SetColor(engine::ColorRGB(0x1E2A38));
    cover->gameObject()->AddComponent<engine::CanvasGroup>();
    // The link is to the object, not to the CanvasGroup, so a fade that starts from here has to
    // find the group on this same object.
    gameHud->ImgLoadTransition = cover->gameObject();
    gameHud->BtnCallForHelp = MakeButton("BtnCallForHelp", gameRt, "HELP!", engine::ColorRGB(0xFB8C00),
                                         {0.5f, 0.12f}, {0.0f, 0.0f});
    // Switched off apart from its HUD, so activating the HUD alone does not bring up the button.
    gameHud->BtnCallForHelp->gameObject()->SetActive(false);
    gameRt->gameObject()->SetActive(false);

    // The "Finding Player" cover of a restart, above everything.
    engine::Canvas* transitionCanvas = MakeCanvas("Transition", 10);
    RectTransform* transitionRoot = transitionCanvas->gameObject()->GetComponent<RectTransform>();
    RectTransform* transition = Stretch(engine::CreateUIObject("TransitionCover", transitionRoot));
    transition->gameObject()->AddComponent<engine::Image>()->SetColor(engine::ColorRGB(0x263238));
    auto* transitionGroup = transition->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Text* playerNum = Label("PlayerNum", transition, "Finding Player 0/6", 80.0f);
    transition->gameObject()->SetActive(false);

    // The bootstrap object: the scene's views first, the entry object last so that its start
    // registers them all.
    engine::GameObject* bootstrap = engine::GameObject::Create("GameStart");
    auto* gameView = bootstrap->AddComponent<GameView>();
    gameView->MenuHud = menu;
    gameView->GameHud = gameHud;
    gameView->CameraFollower = follower;
    gameView->OutlineMaterials = {engine::Material::Outline(engine::ColorRGB(0x212121))};
    // The four links below are filled after AddComponent returns, so they are not there yet while
    // the component is being added. The GameView links above are complete before it exists.
    auto* start = bootstrap->AddComponent<Game::GameStartBehaviour>();
    start->hiderBehaviour = LoadTree("HiderTree");
    start->seekerBehaviour = LoadTree("SeekerTree");
    start->transitionCanvasGroup = transitionGroup;
    start->playerNumText = playerNum;
}

void BuildHomeScene(engine::Scene&) {
    engine::GameObject* cam = engine::GameObject::Create("HomeCamera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 3.0f, -8.0f});
    cam->AddComponent<engine::Camera>();

    engine::Canvas* canvas = MakeCanvas("HomeCanvas", 0);
    RectTransform* root = canvas->gameObject()->GetComponent<RectTransform>();
    RectTransform* title = Place(engine::CreateUIObject("Title", root), {0.5f, 0.8f}, {0, 0}, {1000, 240});
    title->gameObject()->AddComponent<engine::Text>()->SetText("Hide & Seek");
    title->gameObject()->GetComponent<engine::Text>()->fontSize = 120.0f;
    RectTransform* coins = Place(engine::CreateUIObject("Coins", root), {0.5f, 0.93f}, {0, 0}, {800, 100});
    auto* coinText = coins->gameObject()->AddComponent<engine::Text>();
    coinText->fontSize = 60.0f;

    // The button links have to be set before the menu's Start, which skips a null button and so
    // would leave it without a handler.
    auto* home = canvas->gameObject()->AddComponent<HomeMenu>();
    home->BtnHide =
        MakeButton("BtnHide", root, "HIDE", engine::ColorRGB(0x43A047), {0.5f, 0.3f}, {-240.0f, 0.0f});
    home->BtnSeek =
        MakeButton("BtnSeek", root, "SEEK", engine::ColorRGB(0xE53935), {0.5f, 0.3f}, {240.0f, 0.0f});
    home->TxtCoins = coinText;
}

// Each manager is made only when its Instance() is null, so calling this again adds no second one
// while Instance() returns the first. The flag marks the object to be kept through scene loads.
void CreateAppWideObjects() {
    if (!GameHandler::Instance())
        engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>()->isDontDestroyOnLoad = true;
    if (!AudioManager::Instance())
        engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>()->isDontDestroyOnLoad = true;
    if (!AdsManager::Instance())
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>()->isDontDestroyOnLoad = true;
}

void RegisterSpineScenes() {
    RegisterSkinPrefabs();
    InstallLevelHook();
    // The name has to equal the one given to SceneManager::LoadScene, for example by
    // HomeMenu::Play through SceneNames::Gameplay.
    engine::SceneManager::RegisterBuilder("GameplayHideFindSeek", BuildGameplayScene);
    engine::SceneManager::RegisterBuilder("HomeScene", BuildHomeScene);
}

}  // namespace app::scenes
