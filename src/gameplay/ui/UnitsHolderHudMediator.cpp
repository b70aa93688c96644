/*
 * Turns unit events into slot counts: Show sets the row's mode and goal and subscribes, the
 * handlers step the count up or down by one, and Hide removes the same two delegates.
 */
#include "gameplay/ui/UnitsHolderHudMediator.h"

#include "gameplay/core/GameManager.h"
#include "gameplay/level/LevelView.h"

namespace Game::UI {

void UnitsHolderHudMediator::Show() {
    // One unit is the seeker, so six units make five hiders.
    const int hiders = static_cast<int>(_levelView->Units.size()) - 1;
    _view->SwitchToMode(!_isHided, hiders);
    // Follows SwitchToMode, because SetGoal reruns the count against the new maximum.
    _view->SetGoal(_isHided ? UnitsHolderHud::kHideGoal : UnitsHolderHud::SeekGoal(hiders));
    _gameManager->UNIT_KILLED += engine::Delegate<void(UnitView*)>(this, &UnitsHolderHudMediator::OnUnitKilled);
    _gameManager->UNIT_RESCUED += engine::Delegate<void(UnitView*)>(this, &UnitsHolderHudMediator::OnUnitRescued);
}

void UnitsHolderHudMediator::Hide() {
    _gameManager->UNIT_KILLED -= engine::Delegate<void(UnitView*)>(this, &UnitsHolderHudMediator::OnUnitKilled);
    _gameManager->UNIT_RESCUED -= engine::Delegate<void(UnitView*)>(this, &UnitsHolderHudMediator::OnUnitRescued);
}

void UnitsHolderHudMediator::OnUnitKilled(UnitView*) { _view->SetCount(_view->Count() + 1); }

void UnitsHolderHudMediator::OnUnitRescued(UnitView*) { _view->SetCount(_view->Count() - 1); }

}  // namespace Game::UI
