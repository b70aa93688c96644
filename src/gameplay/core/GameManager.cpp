/*
 * Pairs each unit view with a controller and swaps controllers as units are caught and freed. Kill
 * finds the controller by its view, stops it and, for an AI unit, drops it from the list; Rescue
 * builds a new one around the same view. Events go out in the middle of both, so handlers see a
 * half-finished change. The injector and context must be injected before units are created.
 */
#include "gameplay/core/GameManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/level/BubbleController.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/AudioManager.h"

namespace Game {

namespace {
std::string UnitName(const UnitView* unit) {
    return unit ? "unit \"" + unit->gameObject()->name() + "\"" : "a null unit";
}
}  // namespace

void GameManager::CreatePlayer(UnitView* unit, bool isVictim) {
    _player = std::make_shared<Player::PlayerController>(_context, unit);
    // Injection comes before Live, so the controller has its injected members when it starts.
    _injector->Inject(_player.get());
    _player->Live(isVictim);
}

void GameManager::CreateEnemy(UnitView* unit, bool isVictim, bool /*isNew*/) {
    auto enemy = std::make_shared<Enemy::EnemyController>(unit, _context);
    _injector->Inject(enemy.get());
    _enemies.push_back(enemy);
    // The first AI unit that is not a victim becomes Seeker; later ones do not replace it, and it
    // stays set until Dispose.
    if (!isVictim && !Seeker) Seeker = enemy;
    enemy->Live(isVictim);
}

void GameManager::Kill(UnitView* unitView) {
    if (!unitView) throw GameRuleError("GameManager.Kill: no unit given");
    if (unitView->isShielded) return;
    // Handlers run before the unit is marked caught and while its controller is still registered.
    UNIT_KILLED.Invoke(unitView);
    unitView->SetIsCaught(true);
    if (unitView->BubbleController) unitView->BubbleController->InitializeBubble();
    if (_player && _player->View() == unitView) {
        if (PlayerKill.empty())
            throw GameRuleError("GameManager.Kill: the player's " + UnitName(unitView) +
                                " was caught but nothing handles PlayerKill");
        PlayerKill.Invoke(unitView);
        // The player's controller is stopped but kept, since Rescue recognises the player by that
        // controller's view.
        _player->Kill();
        return;
    }
    auto it = std::find_if(_enemies.begin(), _enemies.end(),
                           [unitView](const auto& e) { return e->View() == unitView; });
    if (it == _enemies.end())
        throw GameRuleError("GameManager.Kill: " + UnitName(unitView) + " has no controller in this game");
    // This copy keeps the controller alive once its list entry is erased, so Kill can still be
    // called on it.
    std::shared_ptr<Enemy::EnemyController> enemy = *it;
    _enemies.erase(it);
    enemy->Kill();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayFxSound(FxSoundClip::Capture);
}

void GameManager::Rescue(UnitView* unit) {
    if (!unit) throw GameRuleError("GameManager.Rescue: no unit given");
    if (unit->BubbleController) unit->BubbleController->Close();
    unit->SetIsCaught(false);
    unit->isBeingRescue = false;
    const bool isPlayer = _player && _player->View() == unit;
    UNIT_RESCUED.Invoke(unit);
    // Visibility is read before the new controller goes live and put back afterwards, so whatever
    // Live sets does not change it.
    const bool visible = unit->IsVissible();
    if (isPlayer) {
        CreatePlayer(unit, true);
        unit->SetIsVissible(visible);
        if (PlayerRescued.empty())
            throw GameRuleError("GameManager.Rescue: the player's " + UnitName(unit) +
                                " was freed but nothing handles PlayerRescued");
        PlayerRescued.Invoke(unit);
    } else {
        // Freed units return as victims, so a rescue never fills an empty Seeker.
        CreateEnemy(unit, true, false);
        unit->SetIsVissible(visible);
    }
}

void GameManager::ResueByPlayer(UnitView* player) { UNIT_RESCUED_BY_PLAYER.Invoke(player); }

void GameManager::CollectCoin(UnitView* unit, int value) { COINS_COLLECTED.Invoke(unit, value); }

void GameManager::CollectItemCoin(UnitView* unit, int value) { COINS_ITEM_COLLECTED.Invoke(unit, value); }

void GameManager::FireSound(const glm::vec3& position) { UNIT_SOUND.Invoke(position); }

void GameManager::DisposeEntity() {
    for (const auto& enemy : _enemies) enemy->Dispose();
    if (_player) _player->Dispose();
}

// After DisposeEntity, the controllers still held get a second Dispose call here. Event
// subscriptions are not cleared.
void GameManager::Dispose() {
    for (const auto& enemy : _enemies) enemy->Dispose();
    _enemies.clear();
    if (_player) _player->Dispose();
    _player.reset();
    Seeker.reset();
    isGameEnd = false;
}

}  // namespace Game
