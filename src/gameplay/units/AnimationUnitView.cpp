/*
 * Maps animation types to state names and plays them on the animator, skipping a request equal to
 * the last one.
 */
#include "gameplay/units/AnimationUnitView.h"

#include "engine/anim/Animator.h"

namespace Game {

const char* ToString(AnimationType type) {
    switch (type) {
        case AnimationType::Idle:
            return "Idle";
        case AnimationType::Walk:
            return "Walk";
        case AnimationType::Died:
            return "Died";
        case AnimationType::WinHappy:
            return "WinHappy";
    }
    return "Idle";
}

void AnimationUnitView::PlayAnimation(AnimationType type) {
    if (type == _animationType) return;
    // Stored before the animator check, so a request made without an animator still counts as the
    // last one.
    _animationType = type;
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    const char* name = ToString(type);
    animator->Play(name, 0);
    // The layer count is tested first, so layer 1 is queried only if it exists.
    if (animator->layerCount() > 1 && animator->HasState(1, name)) animator->Play(name, 1);
    animator->Update(0.0f);
}

}  // namespace Game
