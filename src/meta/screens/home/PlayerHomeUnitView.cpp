/*
 * Swaps a character's model for a fresh clone of a skin's mesh. The new model takes over the old
 * one's parent, pose and active state, so whatever m_skinModel held first decides where all later
 * models stand.
 */
#include "meta/screens/home/PlayerHomeUnitView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "meta/SkinData.h"

void PlayerHomeUnitView::SetSkinView(const SkinItem& skinItem) {
    engine::GameObject* previous = m_skinModel.get();
    engine::Transform* parent = previous ? previous->transform()->parent() : transform();
    engine::GameObject* copy = skinItem.CloneMeshObject(parent);
    // Nothing has been changed yet, so a failed clone leaves the old model and the shown ID in
    // place.
    if (!copy) return;
    if (previous) {
        copy->SetActive(previous->activeSelf());
        copy->transform()->SetLocalPosition(previous->transform()->localPosition());
        copy->transform()->SetLocalRotation(previous->transform()->localRotation());
    }
    // Scale is set by skin and not copied, or a 0.7 from Seek_Skin2 would pass on to the next
    // model.
    copy->transform()->SetLocalScale(glm::vec3(SkinScale(skinItem.SkinID)));
    TraversTransform(copy->transform(), [](engine::Transform* t) { t->gameObject()->SetLayer(kHomeLayer); });
    if (auto* animator = copy->GetComponentInChildren<engine::Animator>(true)) animator->Play("Idle");
    // Destroyed only now, because its parent and pose were read above.
    if (previous) engine::Object::Destroy(previous);
    m_skinModel.Reset(copy);
    _shownSkinID = skinItem.SkinID;
}

void PlayerHomeUnitView::TraversTransform(engine::Transform* transform,
                                          const std::function<void(engine::Transform*)>& action) {
    if (!transform) return;
    action(transform);
    for (std::size_t i = 0; i < transform->childCount(); ++i) TraversTransform(transform->GetChild(i), action);
}

float PlayerHomeUnitView::SkinScale(const std::string& skinID) {
    if (skinID == "Seek_Skin2") return 0.7f;
    if (skinID == "Seek_Skin6") return 0.85f;
    return 1.0f;
}
