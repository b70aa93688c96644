#include "gameplay/units/AnimationUnitView.h"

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
    _animationType = type;
}

}  // namespace Game
