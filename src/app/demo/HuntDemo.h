#pragma once
// The "--demo hunt" scene: one level played by the AI alone. Five AI hiders flee, hide and
// free each other while the AI seeker, let loose after the hide phase, follows noises and
// footprint trails and catches what it sees, until the level's time runs out or every hider
// is caged. It is the living level without a player: a showcase, a soak test and the
// benchmark's frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AgentBaseAI;
class GameView;
namespace BehaviourTreeAI {
class BehaviourTree;
}
namespace Game {
class GameManager;
class GameSetUp;
class LevelView;
class UnitView;
}  // namespace Game

namespace app {

class HuntDemo : public engine::Component {
public:
    struct Moment {
        std::uint64_t frame;  // frames since the hunt's set-up
        std::string unit;
    };

    HuntDemo();
    ~HuntDemo() override;

    // Set before the first frame.
    Game::LevelView* level = nullptr;
    GameView* gameView = nullptr;
    // The level's time never runs out (a benchmark's endless hunt).
    bool endless = false;

    // What happened.
    std::vector<Moment> catches;
    std::vector<Moment> rescues;
    int noisesHeard = 0;
    int noisesReached = 0;  // frames in which the seeker arrived at a noise it had heard
    bool huntStarted = false;
    bool ended = false;

    Game::GameManager* Manager() const;
    std::uint64_t Frame() const { return _frame; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartHunt();
    void End();
    std::shared_ptr<AgentBaseAI> MakeAgent(Game::UnitView* unit, bool isVictim);

    std::unique_ptr<Game::GameSetUp> _game;  // made at Start
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> _hiderTree;
    std::shared_ptr<BehaviourTreeAI::BehaviourTree> _seekerTree;
    std::vector<std::shared_ptr<AgentBaseAI>> _agents;
    double _huntAt = 0.0;
    double _endAt = 0.0;
    std::uint64_t _frame = 0;
    bool _ready = false;
};

// Registers the scene builder "HuntDemo" for the level `levelName` ("Level1".."Level3"):
// the level, a camera over it, the game's effect pools and the demo object.
void RegisterHuntDemo(const std::string& levelName);
// The demo object of the loaded demo scene, or nullptr.
HuntDemo* FindHuntDemo();

}  // namespace app
