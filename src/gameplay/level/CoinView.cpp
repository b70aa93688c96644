/*
 * Turns the coin on each update until Collect switches the component off and starts the two
 * closing tweens.
 */
#include "gameplay/level/CoinView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace Game {

void CoinView::Update() { transform()->Rotate({1.0f, 1.0f, 1.0f}); }

void CoinView::Collect() {
    // CoinsManager skips disabled coins, so this also prevents a second pick-up.
    SetEnabled(false);
    engine::Transform* t = transform();
    engine::ShakeScale(*t, _shakeScaleDuration, 1.0f, 10, 90.0f, true);
    // With the defaults the shrink waits out the shake and runs from 1.0 s to 1.25 s.
    engine::TweenScale(*t, 0.0f, _hideScaleDuration).SetDelay(_shakeScaleDuration);
}

}  // namespace Game
