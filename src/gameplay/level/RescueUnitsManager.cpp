#include "gameplay/level/RescueUnitsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/framework/LayerUtils.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace Game {

RescueUnitsManager::RescueUnitsManager() { _found.reserve(8); }

void RescueUnitsManager::Show() {
    // Slots follow the order of Units. Since the start value is 0, a reload of 3 also blocks every
    // release until the timer reads 3.
    _lastRescueTime.assign(_view->Units.size(), 0.0f);
    _victimLayerMask = Utils::LayerUtils::GetVictimLayerMask();
    _timer->POST_TICK += engine::Delegate<void()>(this, &RescueUnitsManager::OnPostTick);
}

void RescueUnitsManager::Hide() {
    _timer->POST_TICK -= engine::Delegate<void()>(this, &RescueUnitsManager::OnPostTick);
}

void RescueUnitsManager::OnPostTick() {
    if (engine::Time::frameCount() % 2 == 0) return;
    // Once the end is seen (on the whole-second tick) the game is over: a hider touching a cage
    // behind the end screen frees nobody and earns nothing.
    if (_gameManager->isGameEnd) return;
    const float reload = _config->GetValue(Game::Config::GameParam::RescueReloadDuration);
    const float now = _timer->Time();
    const std::vector<UnitView*>& units = _view->Units;
    for (std::size_t i = 0; i < units.size() && i < _lastRescueTime.size(); ++i) {
        UnitView* unit = units[i];
        if (!unit || !unit->IsDied()) continue;
        if (now - _lastRescueTime[i] < reload) continue;
        // The touch test is made at the height of the body's centre, where the capsules of
        // two characters standing side by side meet.
        const engine::CapsuleCollider* capsule = unit->_capsuleCollider;
        const glm::vec3 at = capsule ? capsule->worldCenter() : unit->transform()->position();
        engine::Physics::OverlapSphere(at, unit->Radius() + kTouchReach, _found, _victimLayerMask);
        if (_found.empty()) continue;
        engine::Collider* first = _found.front();
        _lastRescueTime[i] = now;
        _gameManager->Rescue(unit);
        if (UnitView* rescuer = first->gameObject()->GetComponent<UnitView>())
            _gameManager->CollectCoin(rescuer, static_cast<int>(_config->GetValue(Game::Config::GameParam::CoinsByRescue)));
        _gameManager->FireSound(unit->transform()->position());
        if (UserData::CurrentPlayMode() == "Hide" && first->gameObject()->name() == "Player")
            _gameManager->ResueByPlayer(unit);
    }
}

}  // namespace Game
