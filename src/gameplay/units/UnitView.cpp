/*
 * Builds a character's parts and applies changes of role, visibility, capture, shield and skin to
 * them. The role sets the physics layer and the vision areas together, and that layer is what the
 * call for help searches. Renderer and animator pointers follow the current model, so a skin
 * change must replace both before later calls reach the new body. Visibility is kept as a flag
 * apart from the renderer, which lets it outlive a model and lets a caught unit be drawn
 * regardless.
 */
#include "gameplay/units/UnitView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/ai/bt/BehaviourTreeRunner.h"
#include "gameplay/core/framework/ActionHelper.h"
#include "gameplay/core/framework/LayerUtils.h"
#include "gameplay/level/BaseRadarView.h"
#include "gameplay/level/CircleRadarView.h"
#include "gameplay/level/RadarView.h"
#include "gameplay/units/HiderAnimEvent.h"
#include "gameplay/units/IFootsteps.h"
#include "gameplay/units/IRescueAgent.h"
#include "gameplay/units/SeekerAnimEvent.h"
#include "meta/SkinData.h"

namespace Game {

namespace {

// Returns null for a missing shield or one without a child, and callers then skip the fade but
// still run the shield itself.
engine::SpriteRenderer* ShieldSprite(engine::GameObject* shield) {
    if (!shield || shield->transform()->childCount() == 0) return nullptr;
    return shield->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}

// A name over a character's head, on a small world canvas that faces the camera.
engine::Text* NameLabel(engine::GameObject& character) {
    engine::RectTransform* canvasRt = engine::CreateUIObject("NameLabel", nullptr);
    canvasRt->transform()->SetParent(character.transform(), false);
    canvasRt->transform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
    canvasRt->SetSizeDelta({360.0f, 90.0f});
    auto* canvas = canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    // Scales the canvas units to world units: 360 by 90 becomes 3.6 by 0.9.
    canvas->worldScale = 0.01f;
    canvas->faceCamera = true;
    canvas->maxScreenShare = 0.05f;  // a label, not a banner, in the seeker's close-up
    canvas->keepOnScreen = true;  // a name at the screen's edge stays whole
    engine::Text* label = engine::UIFactory::Label("Name", canvasRt, "", 56.0f);
    label->SetEnabled(false);
    return label;
}

// The shield bubble round a character; its first child carries the sprite that fades.
engine::GameObject* ShieldBubble(engine::GameObject& character) {
    engine::GameObject* shield = engine::GameObject::Create("Shield", character.transform());
    engine::GameObject* bubble = engine::GameObject::Create("Bubble", shield->transform());
    bubble->transform()->SetLocalPosition({0.0f, 0.95f, 0.0f});
    auto* sprite = bubble->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get("ring");
    sprite->color = engine::ColorRGB(0x4AA8FF, 0.9f);
    sprite->size = {2.3f, 2.3f};
    sprite->billboard = true;
    shield->SetActive(false);
    return shield;
}

}  // namespace

// Reuses an existing view and creates the label, vision areas and shield only where their pointers
// are null, so parts set up beforehand survive.
UnitView* UnitView::Build(engine::GameObject& character, const VisionSizes& vision) {
    auto* unit = character.GetComponent<UnitView>();
    if (!unit) unit = character.AddComponent<UnitView>();
    if (engine::Transform* body = character.transform()->Find("Body")) unit->AdoptModel(body->gameObject());
    if (!unit->Username) unit->Username = NameLabel(character);
    // The cone's pointer decides for both areas: a character that already has a cone gets no
    // circle here, and the given sizes are not applied to it.
    if (!unit->_radar) {
        engine::Transform* t = character.transform();
        unit->_radar = RadarView::Create(t, vision.cone, vision.castHeight);
        unit->_circleRadar =
            CircleRadarView::Create(t, vision.circleRadius, vision.circleSegments, vision.castHeight);
        unit->_radar->gameObject()->SetActive(false);
        unit->_circleRadar->gameObject()->SetActive(false);
    }
    if (!unit->_shieldObj) unit->_shieldObj = ShieldBubble(character);
    return unit;
}

// Fills only pointers that are still null, so whatever Build or the scene assigned wins over the
// lookup.
void UnitView::Awake() {
    if (!_capsuleCollider) _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!MeshAgent) MeshAgent = GetComponent<engine::NavMeshAgent>();
    if (!BehaviourTreeRunner) BehaviourTreeRunner = GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    if (!_radar) _radar = gameObject()->GetComponentInChildren<RadarView>(true);
    if (!_circleRadar) _circleRadar = gameObject()->GetComponentInChildren<CircleRadarView>(true);
    // Takes the first mesh renderer outside the vision areas. Without the parent check, visibility
    // and outline changes could land on a vision mesh instead of the body.
    if (!_meshRenderer)
        for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!r->gameObject()->GetComponentInParent<BaseRadarView>()) {  // not a vision area's
                _meshRenderer = r;
                break;
            }
    if (!_animator) _animator.Reset(gameObject()->GetComponentInChildren<engine::Animator>(true));
}

void UnitView::ShowVision(bool show) {
    if (_radar) _radar->gameObject()->SetActive(show);
    if (_circleRadar) _circleRadar->gameObject()->SetActive(show);
}

void UnitView::SetIsVictim(bool value) {
    _isVictim = value;
    // GettingHelp filters by the victim layer mask, so the layer must change together with the
    // role.
    gameObject()->SetLayer(Utils::LayerUtils::GetVictimLayer(value));
    ShowVision(!value);
}

void UnitView::SetIsVissible(bool value) {
    // The flag is stored even without a renderer, because SetSkin reads it for the next model.
    _isVissible = value;
    if (_meshRenderer) _meshRenderer->SetEnabled(value);
}

bool UnitView::IsAI() const { return BehaviourTreeRunner && BehaviourTreeRunner->GetTree(); }

// Writing true, true, false, true raises the event twice and adds two captures, but calls the
// footsteps four times. Flag and count are updated before the event, so its handlers already read
// the new values.
void UnitView::SetIsCaught(bool value) {
    const bool becomesCaught = value && !_isCaught;
    _isCaught = value;
    if (becomesCaught) ++_captures;
    if (becomesCaught) OnGettingCaught.Invoke();
    if (auto* footsteps = GetComponent<IFootsteps>()) footsteps->OnCaught();
}

float UnitView::Radius() const { return _capsuleCollider ? _capsuleCollider->radius() : 0.0f; }

void UnitView::Die() {
    AnimationUnitView::Die();
    // Enables the renderer directly and leaves _isVissible alone, so the stored visibility is not
    // changed by being caught.
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
    SetIsVictim(false);
    // Must follow SetIsVictim(false), which has just switched the vision areas on as it does for a
    // seeker.
    ShowVision(false);
}

void UnitView::ReceiveShield() {
    isShielded = true;
    if (_shieldObj) {
        _shieldObj->SetActive(true);
        // A shield after an earlier one has faded starts fully drawn again.
        if (engine::SpriteRenderer* sprite = ShieldSprite(_shieldObj)) {
            // Stops a fade still running from an earlier shield, which would otherwise go on
            // lowering the alpha that the next line restores.
            engine::Tween::Kill(sprite);
            sprite->SetAlpha(1.0f);
        }
    }
    StartCoroutine(Core::ActionHelper::StartAction(
        [this] {
            // The sprite is looked up when the delay ends, not at pick-up. The fade then lasts 15
            // - 11 = 4 seconds, reaching zero as the shield ends.
            if (engine::SpriteRenderer* sprite = ShieldSprite(_shieldObj))
                engine::TweenFade(*sprite, 0.0f, kShieldTime - kShieldFadeStart).SetTarget(sprite);
        },
        kShieldFadeStart));
    StartCoroutine(Core::ActionHelper::StartAction([this] { EndShield(); }, kShieldTime));
}

void UnitView::EndShield() {
    isShielded = false;
    if (_shieldObj) _shieldObj->SetActive(false);
}

engine::Collider* UnitView::GetSeenVictim() const {
    if (_isVictim) return nullptr;
    engine::Collider* seen = _radar ? _radar->GetSeenVictim() : nullptr;
    // The circle is asked only when the cone reports nobody, so a hider in the cone takes
    // precedence.
    if (!seen && _circleRadar) seen = _circleRadar->GetSeenVictim();
    return seen;
}

void UnitView::SetOutline(const std::vector<engine::MaterialPtr>* materials) {
    if (!_meshRenderer) return;
    std::vector<engine::MaterialPtr> list;
    // Starts from the single shared material rather than the current list, so repeated calls
    // replace the outline instead of stacking it: two outline materials give three entries each
    // time. A null argument leaves just the shared one.
    list.push_back(_meshRenderer->sharedMaterial());
    if (materials) list.insert(list.end(), materials->begin(), materials->end());
    _meshRenderer->SetSharedMaterials(std::move(list));
}

// A model lacking an animator or renderer leaves the earlier pointer in place, whereas SetSkin
// overwrites both even with null.
void UnitView::AdoptModel(engine::GameObject* model) {
    if (!model) return;
    _skinModel.Reset(model);
    if (auto* animator = model->GetComponent<engine::Animator>()) _animator.Reset(animator);
    if (auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>(true)) _meshRenderer = renderer;
}

void UnitView::SetSkin(const SkinItem& skinItem) {
    // A fresh copy of the model at the unit's feet.
    engine::GameObject* model = skinItem.CloneMeshObject(transform());
    // A failed copy leaves the current model, animator and renderer as they were.
    if (!model) return;
    model->transform()->SetParent(transform(), false);
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    model->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The previous model stays under the unit, inactive.
    if (engine::GameObject* previous = _skinModel.get(); previous && previous != model) previous->SetActive(false);
    _skinModel.Reset(model);
    // Its state machine and the renderer of its first child.
    _animator.Reset(model->GetComponent<engine::Animator>());
    engine::MeshRenderer* renderer = nullptr;
    if (model->transform()->childCount() > 0)
        renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    // Assigned even when null, so the unit never keeps driving the renderer of the model just
    // deactivated.
    _meshRenderer = renderer;
    // The new body keeps the unit's visibility and outline passes.
    if (_meshRenderer) _meshRenderer->SetEnabled(_isVissible || IsDied());
    // The walk's step events reach the footstep sound through the model's own script.
    if (_animator && !model->GetComponent<engine::AnimationEventReceiver>()) {
        // Added only when the model has an animator and no receiver yet, so steps are not reported
        // twice. Any type other than Seek gets the hider's script.
        if (skinItem.Type == SkinType::Seek)
            model->AddComponent<SeekerAnimEvent>();
        else
            model->AddComponent<HiderAnimEvent>();
    }
}

// Asks one candidate after another, in the order the physics query lists them rather than by
// distance, and stops at the first yes. If all refuse, isBeingRescue stays false and a later call
// can ask again.
void UnitView::GettingHelp() {
    if (isBeingRescue) return;
    engine::Physics::OverlapSphere(transform()->position(), kHelpRadius, _helpers,
                                   Utils::LayerUtils::GetVictimLayerMask());
    // The first hider AI that is free and agrees.
    for (engine::Collider* collider : _helpers) {
        auto* runner = collider->gameObject()->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
        if (!runner) continue;
        // The cast yields null for an agent that does not implement IRescueAgent, and such a unit
        // is passed over.
        auto* agent = dynamic_cast<IRescueAgent*>(runner->agentAI());
        if (!agent || agent->IsUnitDead()) continue;
        isBeingRescue = agent->AcceptRescue(this);
        if (isBeingRescue) break;
    }
}

}  // namespace Game
