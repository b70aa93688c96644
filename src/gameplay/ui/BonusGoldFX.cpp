/*
 * Plays one pooled coin label from spawn to release. OnSpawn resets what an earlier run left
 * behind, then a sequence scales, lifts and fades the label, and its completion calls Finish,
 * which hides the label and hands it back to the pool.
 */
#include "gameplay/ui/BonusGoldFX.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"

namespace Game::UI {

void BonusGoldFX::OnSpawn(int ratevalue, Game::UI::Pool::ComponentPoolFactory* pool) {
    gameObject()->SetActive(true);
    if (valueText) valueText->SetText("+" + std::to_string(ratevalue));
    engine::Transform* t = transform();
    t->SetLocalScale(glm::vec3(0.0f));
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    const float y = t->position().y;
    if (!_pool) _pool = pool;

    // The sequence below is targeted at this game object, so this stops a run still in progress
    // before it can finish and release the label in the middle of the new one.
    engine::Tween::Kill(gameObject());
    auto sequence = engine::Sequence::Create();
    sequence.Append(engine::TweenScale(*t, 1.0f, kPopDuration)).Append(engine::TweenMoveY(*t, y + 1.0f, kRiseDuration));
    if (canvasGroup)
        sequence.Append(engine::TweenFade(*canvasGroup, 0.0f, kFadeDuration).SetEase(engine::Ease::InCirc));
    else
        sequence.AppendInterval(kFadeDuration);
    sequence.SetTarget(gameObject()).OnComplete([this] { Finish(); });
}

void BonusGoldFX::Finish() {
    gameObject()->SetActive(false);
    if (_pool) _pool->Release(this);
}

}  // namespace Game::UI
