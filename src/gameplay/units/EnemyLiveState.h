#pragma once
// The one state of a live AI unit: an AI seeker catches every hider its vision reports, after
// every frame's updates, and remembers the nearest noise it has heard for its tree's tasks.
// A hider hears the noises too but keeps none.

#include <glm/vec3.hpp>

#include "gameplay/core/GameManager.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/units/EnemyState.h"

namespace Game::Enemy {
class EnemyController;
}

namespace Game::Enemy::States {

class EnemyLiveState : public EnemyState {
    HS_INJECTABLE;

public:
    void Initialize() override;
    void Dispose() override;

    void TimerOnPOST_TICK();
    void OnHearUnit(glm::vec3 position);

private:
    Game::Core::Timer* _timer = nullptr;
    Game::Enemy::EnemyController* _enemyController = nullptr;
    Injection::Injector* _injector = nullptr;
    Game::GameManager* _gameManager = nullptr;
};

}  // namespace Game::Enemy::States

HS_INJECT_FIELDS(Game::Enemy::States::EnemyLiveState, Game::Enemy::States::EnemyState, _timer, _enemyController,
                 _injector, _gameManager)
