/*
 * Dresses the two home characters and decides which one is visible. Build sets up the scenery,
 * both characters and one particle effect, and gives the component its pointers. Start puts the
 * profile's skins on both, then shows the hider. After that, static events drive everything: skin
 * changes from UserData replace a model and play the effect, and tab changes from ShopController
 * switch characters.
 */
#include "meta/screens/home/PlayerHomeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIFactory.h"
#include "meta/UserData.h"
#include "meta/screens/home/PlayerHomeUnitView.h"
#include "meta/screens/shop/ShopController.h"

void PlayerHomeController::Awake() {
    ShopController::OnChangeTabView += engine::Delegate<void(SkinType)>(this, &PlayerHomeController::OnChangeShopTabView);
    UserData::OnUserSkinHideChange += engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange += engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnSeekSkinChange);
    _subscribed = true;
}

// These events live longer than the scene's objects, so the handlers must come off before this
// component is gone. The flag makes a second call harmless.
void PlayerHomeController::OnDestroy() {
    if (!_subscribed) return;
    ShopController::OnChangeTabView -= engine::Delegate<void(SkinType)>(this, &PlayerHomeController::OnChangeShopTabView);
    UserData::OnUserSkinHideChange -= engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnHideSkinChange);
    UserData::OnUserSkinSeekChange -= engine::Delegate<void(const std::string&)>(this, &PlayerHomeController::OnSeekSkinChange);
    _subscribed = false;
}

// Both characters are dressed now, the hidden one too, so the seeker already wears the right skin
// when its tab opens. Show is called directly and not through the change handlers, so no particles
// play at scene start.
void PlayerHomeController::Start() {
    Show(m_unitHideView, SkinType::Hide, UserData::CurrentHideSkin());
    Show(m_unitSeekView, SkinType::Seek, UserData::CurrentSeekSkin());
    SetCurrentTypeView(m_unitHideView);
    // SetCurrentTypeView turns off only the view it replaces. On the first call there is none, so
    // the seeker has to be hidden here.
    if (m_unitSeekView) m_unitSeekView->gameObject()->SetActive(false);
}

// Leaves the model as it is when the view, the shop or a matching item is missing.
void PlayerHomeController::Show(PlayerHomeUnitView* view, SkinType type, const std::string& skinID) {
    ShopController* shop = ShopController::Instance();
    if (!view || !shop) return;
    if (auto item = shop->GetSkinOrFirst(type, skinID)) view->SetSkinView(*item);
}

// Keeps at most one of the views it manages on. Passing the current view again leaves it on, and
// passing null hides the current one and leaves none.
void PlayerHomeController::SetCurrentTypeView(PlayerHomeUnitView* view) {
    if (m_currentTypeView && m_currentTypeView != view) m_currentTypeView->gameObject()->SetActive(false);
    m_currentTypeView = view;
    if (view) view->gameObject()->SetActive(true);
}

// Works while the hider is hidden as well: its model is replaced out of sight, and the particles
// still play.
void PlayerHomeController::OnHideSkinChange(const std::string& skinID) {
    Show(m_unitHideView, SkinType::Hide, skinID);
    if (blastFX) blastFX->Play();
}

void PlayerHomeController::OnSeekSkinChange(const std::string& skinID) {
    Show(m_unitSeekView, SkinType::Seek, skinID);
    if (blastFX) blastFX->Play();
}

void PlayerHomeController::OnChangeShopTabView(SkinType skinType) {
    // Every tab type other than Seek shows the hider.
    SetCurrentTypeView(skinType == SkinType::Seek ? m_unitSeekView : m_unitHideView);
}

namespace {

// Places one coloured mesh relative to its parent, with yaw in degrees about the vertical axis.
// Each call makes its own material, so changing one prop's colour leaves the others alone.
engine::MeshRenderer* Solid(const char* name, const engine::MeshPtr& mesh, engine::Color c, glm::vec3 pos,
                            glm::vec3 scale = glm::vec3(1.0f), float yaw = 0.0f, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    auto m = engine::Material::Lit(c, name);
    m->rim = 0.15f;
    return engine::MeshRenderer::Attach(go, mesh, m);
}

// One character on the stage: the view and the placeholder its models take the place of.
PlayerHomeUnitView* Character(const char* name, engine::Transform* stage) {
    engine::GameObject* go = engine::GameObject::Create(name, stage);
    // The stage is 0.3 high and centred at 0.15, so its top lies at 0.3; the character's origin
    // sits 0.02 above that.
    go->transform()->SetLocalPosition({0.0f, 0.32f, 0.0f});
    auto* view = go->AddComponent<PlayerHomeUnitView>();
    engine::GameObject* placeholder = engine::GameObject::Create("Placeholder", go->transform());
    placeholder->transform()->SetLocalEulerAngles({0.0f, 200.0f, 0.0f});  // facing the camera, turned a little
    // The first SetSkinView copies the placeholder's position and rotation to the real model and
    // destroys it. Each later model takes them from the one before.
    view->m_skinModel.Reset(placeholder);
    return view;
}

}  // namespace

void PlayerHomeController::Build(const engine::ScreenSite& site) {
    using engine::MeshBuilder;
    using engine::ColorRGB;
    // A round stage on a lawn, a hedge and a few toys behind it.
    engine::GameObject* world = engine::GameObject::Create("HomeStage");
    engine::Transform* w = world->transform();
    Solid("Lawn", MeshBuilder::Disc(30.0f, 48), ColorRGB(0x8FD16A), {0, 0, 6}, glm::vec3(1.0f), 0, w);
    // Six discs in alternating colours, with x running from -10 to 10 in steps of 4. They lie 0.01
    // above the lawn so that the two flat surfaces don't flicker through each other.
    for (int i = 0; i < 6; ++i)
        Solid("Tile", MeshBuilder::Disc(2.2f, 32), ColorRGB(i % 2 ? 0x9BDA74 : 0x84C75F),
              {-10.0f + 4.0f * static_cast<float>(i), 0.01f, 9.0f}, glm::vec3(1.0f), 0, w);
    Solid("Stage", MeshBuilder::Cylinder(1.35f, 0.3f, 48), ColorRGB(0xFFFFFF), {0, 0.15f, 0}, glm::vec3(1.0f), 0, w);
    // Wider than the stage by 0.15 and lower by 0.1, so it shows as a yellow step around it.
    Solid("StageRim", MeshBuilder::Cylinder(1.5f, 0.2f, 48), ColorRGB(0xFFD23F), {0, 0.1f, 0}, glm::vec3(1.0f), 0, w);
    // Unit meshes take their size from the scale, and half the height as y rests them on the
    // ground: 1.2 high, so y is 0.6.
    Solid("Hedge", MeshBuilder::UnitBox(), ColorRGB(0x4FA552), {0, 0.6f, 9.5f}, {18.0f, 1.2f, 1.2f}, 0, w);
    Solid("Bush", MeshBuilder::UnitSphere(), ColorRGB(0x5DB85C), {-3.6f, 0.7f, 4.5f}, glm::vec3(1.6f), 0, w);
    Solid("Bush", MeshBuilder::UnitSphere(), ColorRGB(0x4FA552), {-4.6f, 0.55f, 5.6f}, glm::vec3(1.2f), 0, w);
    Solid("Crate", MeshBuilder::UnitBox(), ColorRGB(0xE7A55A), {3.4f, 0.6f, 4.2f}, glm::vec3(1.2f), 25, w);
    Solid("Crate", MeshBuilder::UnitBox(), ColorRGB(0xD98E45), {4.4f, 0.45f, 5.4f}, glm::vec3(0.9f), -10, w);
    Solid("Tree", MeshBuilder::Cone(1.1f, 2.8f), ColorRGB(0x3E9B58), {5.8f, 1.2f, 8.0f}, glm::vec3(1.0f), 0, w);
    Solid("Trunk", MeshBuilder::UnitCylinder(), ColorRGB(0x9A6B45), {5.8f, 0.4f, 8.0f}, {0.35f, 0.8f, 0.35f}, 0, w);
    Solid("Tree", MeshBuilder::Cone(0.9f, 2.2f), ColorRGB(0x47A862), {-6.5f, 0.9f, 8.5f}, glm::vec3(1.0f), 0, w);
    Solid("Ball", MeshBuilder::UnitSphere(), ColorRGB(0xFF5A5F), {2.0f, 0.3f, 1.8f}, glm::vec3(0.6f), 0, w);

    auto* home = site.views->AddComponent<PlayerHomeController>();
    // The pointers are set after AddComponent, so Awake must not rely on them; Start is the first
    // to use them. Both characters stand on the same spot, so only one may be visible at a time.
    home->m_unitHideView = Character("HideCharacter", w);
    home->m_unitSeekView = Character("SeekCharacter", w);
    // Hangs from the stage and not from a character, so one effect serves both and switching
    // characters doesn't turn it off.
    engine::GameObject* blast = engine::GameObject::Create("BlastFX", w);
    blast->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    home->blastFX = blast->AddComponent<engine::ParticleSystem>();
    home->blastFX->SetSettings(engine::ParticleSettings::Blast());
}
