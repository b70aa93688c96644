#pragma once
// Drives one AI unit: configures its navigation agent and role and runs its private state
// machine, whose states get this controller from the controller's child context.

#include <glm/vec2.hpp>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/StateManager.h"
#include "gameplay/units/EnemyState.h"
#include "meta/SkinData.h"

namespace engine {
class Collider;
}
namespace Game {
class UnitView;
}

namespace Game::Enemy {

class EnemyController {
    HS_INJECTABLE;

public:
    EnemyController(UnitView* view, Injection::Context* context);
    virtual ~EnemyController() = default;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    UnitView* View() const { return _view; }
    glm::vec2 Position() const;
    void SetPosition(const glm::vec2& position);
    // The agent's turning speed: the parameter UnitRotateSpeed.
    float RotationSpeed() const;

    // Puts the unit in play as a hider (true) or a seeker (false): agent set-up, role, the
    // live state's catching and hearing.
    void Live(bool isVictim);
    // The unit has been caught: the live state ends and the unit takes the caught pose.
    void Kill();
    // Ends the live state; the view is left as it is.
    void Dispose();
    // A free hider the unit's vision sees now, or nullptr (always nullptr for a hider).
    engine::Collider* GetSeenVictim() const;

    Game::Core::StateManager<States::EnemyState>& StateMachine() { return _enemyStateManager; }
    Injection::Context& ChildContext() { return *_childContext; }

    // The noise this unit will investigate, (x, z); (0, 0) is nothing heard.
    glm::vec2 LastHearVictim{0.0f};

private:
    Game::Config::GameConfig* _config = nullptr;
    ::SkinData* _skinData = nullptr;
    UnitView* _view;
    std::unique_ptr<Injection::Context> _childContext;
    std::shared_ptr<Injection::Injector> _childInjector;
    Game::Core::StateManager<States::EnemyState> _enemyStateManager;
};

}  // namespace Game::Enemy

HS_INJECT_FIELDS(Game::Enemy::EnemyController, void, _config, _skinData)
