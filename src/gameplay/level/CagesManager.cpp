/*
 * Answers the game manager's unit and coin events with pooled cages and coin labels. A catch takes
 * a cage from the pool and records it in _cagesMap under its unit, and a rescue looks it up there
 * to give it back. Labels are not recorded: each is handed its pool when spawned. Show and Hide
 * must stay a matched pair, with every delegate added in one removed in the other.
 */
#include "gameplay/level/CagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/CageView.h"
#include "gameplay/level/CoinLabel.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"

namespace Game {

void CagesManager::Show() {
    _gameView.Reset(_view);
    _gameManager->UNIT_KILLED += engine::Delegate<void(UnitView*)>(this, &CagesManager::UnitKilled);
    _gameManager->UNIT_RESCUED += engine::Delegate<void(UnitView*)>(this, &CagesManager::UnitRescued);
    _gameManager->UNIT_RESCUED_BY_PLAYER += engine::Delegate<void(UnitView*)>(this, &CagesManager::RescueByPlayer);
    _gameManager->COINS_ITEM_COLLECTED +=
        engine::Delegate<void(UnitView*, int)>(this, &CagesManager::PlayerConnectItem);
}

void CagesManager::Hide() {
    // Cages go back to the pool while the scenes stand; a scene being torn down takes them.
    ::GameView* view = _gameView.get();
    // This must run before the map is cleared, since the map is the only record here of which
    // cages are out.
    if (view && !view->gameObject()->IsDestroying() && view->CagesPool)
        for (const auto& [unit, cage] : _cagesMap)
            if (CageView* c = cage.get(); c && !c->IsDestroying()) view->CagesPool->Release(c);
    _cagesMap.clear();
    _gameView.Reset();
    _gameManager->UNIT_KILLED -= engine::Delegate<void(UnitView*)>(this, &CagesManager::UnitKilled);
    _gameManager->UNIT_RESCUED -= engine::Delegate<void(UnitView*)>(this, &CagesManager::UnitRescued);
    _gameManager->UNIT_RESCUED_BY_PLAYER -= engine::Delegate<void(UnitView*)>(this, &CagesManager::RescueByPlayer);
    _gameManager->COINS_ITEM_COLLECTED -=
        engine::Delegate<void(UnitView*, int)>(this, &CagesManager::PlayerConnectItem);
}

CageView* CagesManager::CageOf(UnitView* unit) const {
    auto it = _cagesMap.find(unit);
    return it == _cagesMap.end() ? nullptr : it->second.get();
}

void CagesManager::UnitKilled(UnitView* unit) {
    if (!unit || !_view->CagesPool) return;
    // The new cage is fetched before the old one is released, so an empty result leaves the unit's
    // present cage and entry untouched.
    CageView* cage = _view->CagesPool->Get<CageView>();
    if (!cage) return;
    // A unit caught again before its old cage went back keeps one cage.
    if (CageView* old = CageOf(unit); old && old != cage) _view->CagesPool->Release(old);
    cage->PlaceOn(unit->transform());
    _cagesMap[unit].Reset(cage);
}

void CagesManager::UnitRescued(UnitView* unit) {
    auto it = _cagesMap.find(unit);
    // A rescue of a unit without a cage, or a second rescue in a row, ends here.
    if (it == _cagesMap.end()) return;
    if (_view->CagesPool) _view->CagesPool->Release(it->second.get());
    _cagesMap.erase(it);
}

void CagesManager::RescueByPlayer(UnitView* unit) { SpawnLabel(unit, kRescueLabelValue); }

void CagesManager::PlayerConnectItem(UnitView* unit, int value) { SpawnLabel(unit, value); }

void CagesManager::SpawnLabel(UnitView* unit, int value) {
    if (unit && _view->BonusGoldPool) {
        if (auto* label = _view->BonusGoldPool->Get<CoinLabel>()) {
            // A unit at (3, 0, 5) gets its label at (3, 2, 5).
            label->transform()->SetPosition(unit->transform()->position() + glm::vec3(0.0f, kLabelHeight, 0.0f));
            label->OnSpawn(value, _view->BonusGoldPool);
        }
    }
    // The sound does not depend on the label: it plays even when the pool gives none.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFxSound(FxSoundClip::CoinSound);
}

}  // namespace Game
