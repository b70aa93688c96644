#pragma once
// The bookkeeper of one game: the controllers of the player's unit and of the AI units,
// catching ("kill") and freeing ("rescue"), and the hub of the game's events.

#include <glm/vec3.hpp>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Delegate.h"
#include "gameplay/core/framework/Inject.h"

namespace Injection {
class Context;
class Injector;
}  // namespace Injection
namespace Game::Player {
class PlayerController;
}
namespace Game::Enemy {
class EnemyController;
}

namespace Game {

class UnitView;

// A catch or release the game cannot carry out (a unit without controller, a player event
// nobody handles).
class GameRuleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class GameManager {
    HS_INJECTABLE;

public:
    GameManager() = default;
    virtual ~GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    engine::Event<UnitView*> UNIT_KILLED;
    engine::Event<UnitView*> UNIT_RESCUED_BY_PLAYER;
    engine::Event<UnitView*> UNIT_RESCUED;
    engine::Event<UnitView*, int> COINS_COLLECTED;
    engine::Event<UnitView*, int> COINS_ITEM_COLLECTED;
    engine::Event<glm::vec3> UNIT_SOUND;
    engine::Event<UnitView*> PlayerRescued;
    engine::Event<UnitView*> PlayerKill;

    std::shared_ptr<Enemy::EnemyController> Seeker;
    bool isGameEnd = false;

    const std::vector<std::shared_ptr<Enemy::EnemyController>>& Enemies() const { return _enemies; }
    Player::PlayerController* Player() const { return _player.get(); }
    int EnemiesCount() const { return static_cast<int>(_enemies.size()); }

    void CreatePlayer(UnitView* unit, bool isVictim);
    void CreateEnemy(UnitView* unit, bool isVictim, bool isNew);
    void Kill(UnitView* unitView);
    void Rescue(UnitView* unit);
    void ResueByPlayer(UnitView* player);
    void CollectCoin(UnitView* unit, int value);
    void CollectItemCoin(UnitView* unit, int value);
    void FireSound(const glm::vec3& position);
    // Stops every unit at the end of a game; the controllers and flags are kept.
    void DisposeEntity();
    // Ready for the next game in the same scene.
    void Dispose();

private:
    Injection::Injector* _injector = nullptr;
    Injection::Context* _context = nullptr;
    std::shared_ptr<Player::PlayerController> _player;
    std::vector<std::shared_ptr<Enemy::EnemyController>> _enemies;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::GameManager, void, _injector, _context)
