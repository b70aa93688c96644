/*
 * Resets the cage's own transform under its holder and animates only its first child, so the cage
 * root stays exactly on the holder.
 */
#include "gameplay/level/CageView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace Game {

void CageView::PlaceOn(engine::Transform* holder) {
    engine::Transform* t = transform();
    t->SetParent(holder, false);
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
    t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Transform* bars = t->childCount() > 0 ? t->GetChild(0) : nullptr) {
        // A cage placed again within the 0.3 s drop would otherwise have two tweens moving its
        // bars.
        engine::Tween::Kill(bars);
        bars->SetLocalPosition({0.0f, kDropHeight, 0.0f});
        engine::TweenLocalMove(*bars, glm::vec3(0.0f), kDropDuration).SetEase(engine::Ease::OutBounce);
    }
}

}  // namespace Game
