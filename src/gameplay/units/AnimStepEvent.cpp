/*
 * Plays a footstep sound for each animation step of a unit that is not AI. Start looks the
 * footstep view up on the parent and OnStep uses it, searching again whenever the view is absent
 * or gone.
 */
#include "gameplay/units/AnimStepEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/units/IFootsteps.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"

Game::IFootsteps* AnimStepEvent::FindFootsteps() const {
    engine::Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    return parent->gameObject()->GetComponent<Game::IFootsteps>();
}

void AnimStepEvent::Start() {
    _footsteps = FindFootsteps();
    // The interface pointer cannot tell that its object was destroyed, so the same object is also
    // held as a component reference. Both must be renewed together.
    _footstepsComponent.Reset(dynamic_cast<engine::Component*>(_footsteps));
}

void AnimStepEvent::OnStep() {
    // The footstep view may arrive after the model (a skin put on before the level's views).
    if (!_footsteps || !_footstepsComponent) {
        _footsteps = FindFootsteps();
        _footstepsComponent.Reset(dynamic_cast<engine::Component*>(_footsteps));
        if (!_footsteps) return;
    }
    Game::UnitView* unit = _footsteps->GetUnitView();
    if (!unit || unit->IsAI()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayFxSound(_footsteps->IsOnPuddle() ? FxSoundClip::WetFootStep : FxSoundClip::DryFootStep);
}
