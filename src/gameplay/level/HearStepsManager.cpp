/*
 * Ties the level's doors and feet to the running game for as long as the mediator is shown.
 * Showing subscribes to each door's collision event and binds the units' feet; from then on a door
 * bump passes through the layer filter and becomes a sound. Hiding undoes this through its own
 * handle to the level, which reads null once the level is gone.
 */
#include "gameplay/level/HearStepsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/DoorView.h"
#include "gameplay/level/FootstepView.h"
#include "gameplay/units/UnitView.h"

namespace Game {

void HearStepsManager::Show() {
    _level.Reset(_view);
    for (DoorView* door : _view->Doors)
        if (door) door->COLLISION += engine::Delegate<void(engine::Collider*)>(this, &HearStepsManager::OnDoorCollision);
    for (UnitView* unit : _view->Units)
        if (auto* feet = unit ? unit->GetComponent<FootstepView>() : nullptr)
            feet->Bind(_gameView->StepsEffectPool, _gameManager, _view);
}

// With the level gone or being destroyed, only the handle is cleared.
void HearStepsManager::Hide() {
    if (LevelView* level = _level.get(); level && !level->IsDestroying()) {
        for (DoorView* door : level->Doors)
            if (door)
                door->COLLISION -= engine::Delegate<void(engine::Collider*)>(this, &HearStepsManager::OnDoorCollision);
        for (UnitView* unit : level->Units)
            if (auto* feet = unit ? unit->GetComponent<FootstepView>() : nullptr) feet->Unbind();
        // Prints are moved back only while the scenes stand; a scene being torn down takes them.
        if (auto* pool = _gameView->StepsEffectPool; pool && !_gameView->gameObject()->IsDestroying())
            pool->ReleaseAllInstances();
    }
    _level.Reset();
}

// The noise is placed at the hider's collider, not at the door.
void HearStepsManager::OnDoorCollision(engine::Collider* collider) {
    if (!collider || collider->gameObject()->layer() != engine::LayerMask::Victim) return;
    _gameManager->FireSound(collider->transform()->position());
}

}  // namespace Game
