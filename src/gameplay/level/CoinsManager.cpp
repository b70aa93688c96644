#include "gameplay/level/CoinsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/CoinView.h"
#include "gameplay/units/UnitView.h"

namespace Game {

CoinsManager::CoinsManager() {
    _effects.reserve(32);
    _found.reserve(16);
}

void CoinsManager::Show() {
    _timer->POST_TICK += engine::Delegate<void()>(this, &CoinsManager::OnPostTick);
}

void CoinsManager::Hide() {
    // Sparks go back to the pool while the scene stands; a scene being torn down takes them.
    if (auto* pool = _gameView ? _gameView->SparksEffectPool : nullptr; pool && !_gameView->gameObject()->IsDestroying())
        for (engine::ParticleSystem* effect : _effects) pool->Release(effect);
    // Emptied whether or not the pool took the effects back, so the next Show starts without old
    // pointers.
    _effects.clear();
    _timer->POST_TICK -= engine::Delegate<void()>(this, &CoinsManager::OnPostTick);
}

namespace {
// Used as the overlap filter; a null component pointer reads as false.
bool IsCharacter(const engine::Collider& collider) { return collider.gameObject()->GetComponent<UnitView>(); }
}  // namespace

void CoinsManager::OnPostTick() {
    const float radius = _config->GetValue(Game::Config::GameParam::CoinRadius);
    for (CoinView* coin : _view->Coins) {
        if (!coin || !coin->enabled()) continue;
        const glm::vec3 at = coin->transform()->position();
        // Only characters take coins, and a character is a capsule: with none near, nothing to
        // test; the walls and furniture around a coin need no shape test either.
        if (!engine::Physics::MayTouchSphere(at, radius, engine::ColliderShape::Capsule)) continue;
        engine::Physics::OverlapSphere(at, radius, _found, &IsCharacter);
        bool collected = false;
        for (engine::Collider* collider : _found) {
            UnitView* unit = collider->gameObject()->GetComponent<UnitView>();
            if (!unit) continue;
            // One pick-up animation and one burst of sparks per coin, however many share it.
            if (!collected) {
                collected = true;
                coin->Collect();
                if (_gameView && _gameView->SparksEffectPool) {
                    if (auto* sparks = _gameView->SparksEffectPool->Get<engine::ParticleSystem>()) {
                        sparks->transform()->SetPosition(at);
                        sparks->Restart();
                        _effects.push_back(sparks);
                    }
                }
            }
            _gameManager->CollectCoin(unit, coin->Value);
            if (unit->gameObject()->name() == "Player") _gameManager->CollectItemCoin(unit, coin->Value);
        }
    }
    for (std::size_t i = _effects.size(); i-- > 0;) {
        if (_effects[i]->IsAlive()) continue;
        if (_gameView && _gameView->SparksEffectPool) _gameView->SparksEffectPool->Release(_effects[i]);
        _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Game
