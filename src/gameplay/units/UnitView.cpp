#include "gameplay/units/UnitView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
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

engine::SpriteRenderer* ShieldSprite(engine::GameObject* shield) {
    if (!shield || shield->transform()->childCount() == 0) return nullptr;
    return shield->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
}

}  // namespace

void UnitView::Awake() {
    if (!_capsuleCollider) _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!MeshAgent) MeshAgent = GetComponent<engine::NavMeshAgent>();
    if (!BehaviourTreeRunner) BehaviourTreeRunner = GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
    if (!_radar) _radar = gameObject()->GetComponentInChildren<RadarView>(true);
    if (!_circleRadar) _circleRadar = gameObject()->GetComponentInChildren<CircleRadarView>(true);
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
    gameObject()->SetLayer(Utils::LayerUtils::GetVictimLayer(value));
    ShowVision(!value);
}

void UnitView::SetIsVissible(bool value) {
    _isVissible = value;
    if (_meshRenderer) _meshRenderer->SetEnabled(value);
}

bool UnitView::IsAI() const { return BehaviourTreeRunner && BehaviourTreeRunner->GetTree(); }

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
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
    SetIsVictim(false);
    ShowVision(false);
}

void UnitView::ReceiveShield() {
    isShielded = true;
    if (_shieldObj) {
        _shieldObj->SetActive(true);
        // A shield after an earlier one has faded starts fully drawn again.
        if (engine::SpriteRenderer* sprite = ShieldSprite(_shieldObj)) {
            engine::Tween::Kill(sprite);
            sprite->SetAlpha(1.0f);
        }
    }
    StartCoroutine(Core::ActionHelper::StartAction(
        [this] {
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
    if (!seen && _circleRadar) seen = _circleRadar->GetSeenVictim();
    return seen;
}

void UnitView::SetOutline(const std::vector<engine::MaterialPtr>* materials) {
    if (!_meshRenderer) return;
    std::vector<engine::MaterialPtr> list;
    list.push_back(_meshRenderer->sharedMaterial());
    if (materials) list.insert(list.end(), materials->begin(), materials->end());
    _meshRenderer->SetSharedMaterials(std::move(list));
}

void UnitView::AdoptModel(engine::GameObject* model) {
    if (!model) return;
    _skinModel.Reset(model);
    if (auto* animator = model->GetComponent<engine::Animator>()) _animator.Reset(animator);
    if (auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>(true)) _meshRenderer = renderer;
}

void UnitView::SetSkin(const SkinItem& skinItem) {
    // 1. A fresh copy of the model at the unit's feet.
    engine::GameObject* model = skinItem.CloneMeshObject(transform());
    if (!model) return;
    model->transform()->SetParent(transform(), false);
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    model->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // 2. The previous model stays under the unit, inactive.
    if (engine::GameObject* previous = _skinModel.get(); previous && previous != model) previous->SetActive(false);
    _skinModel.Reset(model);
    // 3. Its state machine and the renderer of its first child.
    _animator.Reset(model->GetComponent<engine::Animator>());
    engine::MeshRenderer* renderer = nullptr;
    if (model->transform()->childCount() > 0)
        renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    _meshRenderer = renderer;
    // The new body keeps the unit's visibility and outline passes.
    if (_meshRenderer) _meshRenderer->SetEnabled(_isVissible || IsDied());
    // The walk's step events reach the footstep sound through the model's own script.
    if (_animator && !model->GetComponent<engine::AnimationEventReceiver>()) {
        if (skinItem.Type == SkinType::Seek)
            model->AddComponent<SeekerAnimEvent>();
        else
            model->AddComponent<HiderAnimEvent>();
    }
}

void UnitView::GettingHelp() {
    // 1.
    if (isBeingRescue) return;
    // 2.
    engine::Physics::OverlapSphere(transform()->position(), kHelpRadius, _helpers,
                                   Utils::LayerUtils::GetVictimLayerMask());
    // 3. The first hider AI that is free and agrees.
    for (engine::Collider* collider : _helpers) {
        auto* runner = collider->gameObject()->GetComponent<BehaviourTreeAI::BehaviourTreeRunner>();
        if (!runner) continue;
        auto* agent = dynamic_cast<IRescueAgent*>(runner->agentAI());
        if (!agent || agent->IsUnitDead()) continue;
        isBeingRescue = agent->AcceptRescue(this);
        if (isBeingRescue) break;
    }
}

}  // namespace Game
