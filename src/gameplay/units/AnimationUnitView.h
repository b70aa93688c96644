#pragma once
// A character's animation requests: the last one is remembered and a repeated request of the
// same animation does nothing, also after the skin model (and its state machine) changed.

#include <cstdint>

#include "engine/core/Object.h"
#include "gameplay/units/BaseUnitView.h"

namespace engine {
class Animator;
}

namespace Game {

enum class AnimationType : std::int32_t { Idle = 0, Walk = 1, Died = 2, WinHappy = 3 };

// The state name of an animation in the skin models' state machines.
const char* ToString(AnimationType type);

class AnimationUnitView : public BaseUnitView {
public:
    AnimationType GetAnimationType() const { return _animationType; }
    bool IsDied() const { return _animationType == AnimationType::Died; }

    virtual void Idle() { PlayAnimation(AnimationType::Idle); }
    void Walk() { PlayAnimation(AnimationType::Walk); }
    virtual void Die() { PlayAnimation(AnimationType::Died); }
    void PlayWin() { PlayAnimation(AnimationType::WinHappy); }

    engine::Animator* GetAnimator() const { return _animator.get(); }

protected:
    // Plays the state named after the type at once on the base layer (and on layer 1 when it
    // has a state of that name) and poses the model in the same frame. Without a state machine
    // the request is only remembered.
    void PlayAnimation(AnimationType type);

    engine::Ref<engine::Animator> _animator;
    AnimationType _animationType = AnimationType::Idle;
};

}  // namespace Game
