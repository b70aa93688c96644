#pragma once
// Keeps the caged-hider slots in step with catches and rescues.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/ui/UnitsHolderHud.h"

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game

namespace Game::UI {

class UnitsHolderHudMediator : public Game::Core::UI::Mediator<UnitsHolderHud> {
    HS_INJECTABLE;

public:
    // `isHided`: a hide game (yellow slots) rather than a seek game (green slots).
    explicit UnitsHolderHudMediator(bool isHided) : _isHided(isHided) {}

protected:
    void Show() override;
    void Hide() override;

private:
    void OnUnitKilled(UnitView* unit);
    void OnUnitRescued(UnitView* unit);

    bool _isHided;
    GameManager* _gameManager = nullptr;
    LevelView* _levelView = nullptr;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::UnitsHolderHudMediator, void, _gameManager, _levelView)
