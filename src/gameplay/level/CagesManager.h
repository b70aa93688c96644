#pragma once
// Cages over caught characters, taken from the cages pool and given back on release, and the
// floating coin labels of the player's rescues and coin pickups.

#include <unordered_map>

#include "engine/core/Object.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"

namespace Game {

class CageView;
class UnitView;

class CagesManager : public Game::Core::UI::Mediator<::GameView> {
    HS_INJECTABLE;

public:
    static constexpr float kLabelHeight = 2.0f;  // above the character
    static constexpr int kRescueLabelValue = 10;

    CageView* CageOf(UnitView* unit) const;
    std::size_t CageCount() const { return _cagesMap.size(); }

    void UnitKilled(UnitView* unit);
    void UnitRescued(UnitView* unit);
    void RescueByPlayer(UnitView* unit);
    void PlayerConnectItem(UnitView* unit, int value);

protected:
    void Show() override;
    void Hide() override;

private:
    void SpawnLabel(UnitView* unit, int value);

    Game::GameManager* _gameManager = nullptr;
    std::unordered_map<UnitView*, engine::Ref<CageView>> _cagesMap;
    engine::Ref<::GameView> _gameView;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::CagesManager, void, _gameManager)
