#pragma once
// A character's animation requests: the last one is remembered and a repeated request of the
// same animation does nothing.

#include <cstdint>

#include "gameplay/units/BaseUnitView.h"

namespace Game {

enum class AnimationType : std::int32_t { Idle = 0, Walk = 1, Died = 2, WinHappy = 3 };

const char* ToString(AnimationType type);

class AnimationUnitView : public BaseUnitView {
public:
    AnimationType GetAnimationType() const { return _animationType; }
    bool IsDied() const { return _animationType == AnimationType::Died; }

    virtual void Idle() { PlayAnimation(AnimationType::Idle); }
    void Walk() { PlayAnimation(AnimationType::Walk); }
    virtual void Die() { PlayAnimation(AnimationType::Died); }
    void PlayWin() { PlayAnimation(AnimationType::WinHappy); }

protected:
    // Plays the state named after the type on the skin model's animation state machine, once
    // per change of request. The state machine arrives with the character models; until a
    // model is set the request is only remembered.
    void PlayAnimation(AnimationType type);

    AnimationType _animationType = AnimationType::Idle;
};

}  // namespace Game
