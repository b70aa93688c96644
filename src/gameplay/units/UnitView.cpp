#include "gameplay/units/UnitView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/core/LayerUtils.h"
#include "meta/SkinData.h"

namespace Game {

void UnitView::Awake() {
    if (!_capsuleCollider) _capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!_meshRenderer) _meshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!MeshAgent) MeshAgent = GetComponent<engine::NavMeshAgent>();
}

void UnitView::SetIsVictim(bool value) {
    _isVictim = value;
    gameObject()->SetLayer(Utils::LayerUtils::GetVictimLayer(value));
}

void UnitView::SetIsVissible(bool value) {
    _isVissible = value;
    if (_meshRenderer) _meshRenderer->SetEnabled(value);
}

void UnitView::SetIsCaught(bool value) {
    _isCaught = value;
    if (value) OnGettingCaught.Invoke();
}

float UnitView::Radius() const { return _capsuleCollider ? _capsuleCollider->radius() : 0.0f; }

void UnitView::Die() {
    AnimationUnitView::Die();
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
    SetIsVictim(false);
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
    if (auto* renderer = model->GetComponentInChildren<engine::MeshRenderer>(true)) _meshRenderer = renderer;
}

void UnitView::SetSkin(const SkinItem& skinItem) {
    engine::GameObject* model = skinItem.CloneMeshObject(transform());
    if (!model) return;
    model->transform()->SetParent(transform(), false);
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    model->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The previous model stays under the unit, inactive.
    if (engine::GameObject* previous = _skinModel.get()) previous->SetActive(false);
    _skinModel.Reset(model);
    engine::MeshRenderer* renderer = nullptr;
    if (model->transform()->childCount() > 0)
        renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = model->GetComponentInChildren<engine::MeshRenderer>(true);
    _meshRenderer = renderer;
    if (_meshRenderer) _meshRenderer->SetEnabled(_isVissible || IsDied());
}

}  // namespace Game
