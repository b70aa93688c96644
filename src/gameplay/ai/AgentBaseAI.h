#pragma once
// What one AI unit's tree tasks share: the unit's controller (and through it the view and the
// navigation agent), the level, the parameters, the model and the game manager, the caught
// unit this hider has promised to free, and its current hiding spot.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Object.h"
#include "gameplay/ai/bt/AgentAI.h"
#include "gameplay/units/IRescueAgent.h"

namespace engine {
class NavMeshAgent;
}
namespace BehaviourTreeAI {
class BehaviourTree;
}
namespace Game {
class GameManager;
class GameModel;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Config {
class GameConfig;
}
namespace Game::Enemy {
class EnemyController;
}

class AgentBaseAI : public BehaviourTreeAI::AgentAI, public Game::IRescueAgent {
public:
    // Set by the play state that creates the agent. A freed hider keeps its agent, which
    // keeps pointing at the controller it was made with (same view, same navigation agent).
    std::shared_ptr<Game::Enemy::EnemyController> EnemyController;
    Game::LevelView* _levelView = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    Game::GameModel* _model = nullptr;
    Game::GameManager* _gameManager = nullptr;

    // The caught unit this hider has promised to free, or nullptr.
    Game::UnitView* rescueTarget = nullptr;
    // The current hiding spot; (0, 0, 0) is none.
    glm::vec3 safePos{0.0f};

    ~AgentBaseAI() override;

    // Makes the agent of one AI unit, as the play states do: it listens to the unit being
    // caught, and the unit's behaviour-tree runner runs its own copy of `tree` with it.
    static std::shared_ptr<AgentBaseAI> SetUpUnit(std::shared_ptr<Game::Enemy::EnemyController> controller,
                                                  const BehaviourTreeAI::BehaviourTree& tree,
                                                  Game::LevelView* levelView, Game::Config::GameConfig* config,
                                                  Game::GameModel* model, Game::GameManager* gameManager);
    // Listening to the unit's OnGettingCaught; Unbind ends it (also done on destruction).
    void Bind();
    void Unbind();

    Game::UnitView* View() const;
    engine::NavMeshAgent* Agent() const;

    // Walks towards `destination`, if the unit is on the navigation mesh. Called every frame by
    // the moving tasks; the agent keeps the speed its controller gave it.
    void GoToDestination(const glm::vec3& destination);
    void StopMoving();
    // Stops and takes the caught pose. A unit already in the caught pose is only kept still,
    // so the pose is not restarted by tasks that call this every frame while it is caged.
    void PlayDie();
    // The unit has been caught: a promise to free someone is given up, so that the caged unit
    // can ask again.
    void OnGettingCaught();
    // A caged unit calls for help: agrees with probability one half (the engine's random),
    // shows the answer bubble and remembers the unit.
    bool AcceptRescue(Game::UnitView* unit) override;
    // The unit is caught (in its caught pose).
    bool IsUnitDead() const override;

    // The navigation agent has reached its destination within `distance`, or stands blocked
    // next to it (see BlockedAtGoal).
    bool Arrived(float distance);
    // True once the agent has been held back near its destination for a moment: another
    // character stands on the spot (a caged hider on the noise it made, a hider on a hiding
    // spot), and the crowd keeps the two a radius sum apart, so the spot itself is never
    // reached. Call it once per frame while walking.
    bool BlockedAtGoal();

    static constexpr float kBlockedReach = 1.2f;   // two characters' radii and a margin
    static constexpr float kBlockedSpeed = 1.0f;   // units per second: held back below this
    static constexpr float kBlockedTime = 0.5f;    // seconds
    // A point drawn uniformly in the level's floor bounds, at height `y`.
    glm::vec3 RandomPointInLevel(float y) const;

private:
    engine::Ref<Game::UnitView> _boundView;
    float _blockedFor = 0.0f;
    std::uint64_t _blockedFrame = 0;
};
