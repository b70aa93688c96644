#pragma once
// The walk animation's step events on a skin model, turned into footstep sounds for the
// player's own character: a wet step while it stands in a puddle, a dry one otherwise. AI
// characters walk silently. The footstep view sits on the model's parent (the unit).

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace Game {
class IFootsteps;
}

class AnimStepEvent : public engine::Component, public engine::AnimationEventReceiver {
public:
    void Start() override;
    void OnStep() override;

private:
    Game::IFootsteps* FindFootsteps() const;

    Game::IFootsteps* _footsteps = nullptr;
    engine::Ref<engine::Component> _footstepsComponent;  // tells when the view went away
};
