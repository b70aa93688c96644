#pragma once
// The autoplay player. It plays through the joystick as a person would (it never moves its
// character directly, so the player's own steering runs): as a hider it keeps away from the
// seeker, hides out of its sight, frees caged hiders by touching them and calls for help when
// caged; as the seeker it walks to noises, footprints and the rooms it has not seen for a
// while. On the end screens it takes the plain claim or restarts.
//
// Both skills play like a person at the screen: they know only what the screen shows
// (ScreenSight: the characters in view, the footprints in view, the HUD's seeker arrow and noise
// marker) and the level's layout. The expert is a skilled player: it takes in the screen at once,
// steers straight and wastes no moves. The novice reacts a human reaction time late, steers with
// a wobble and now and then walks somewhere for nothing. Both draw only from the bot's own random
// stream.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "app/autoplay/ScreenSight.h"
#include "engine/nav/NavMeshData.h"

class GameView;

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game
namespace engine {
class Joystick;
}

namespace app::autoplay {

class AutoplayBot {
public:
    enum class Skill { Expert, Novice };
    // The skill stays across games (Reset keeps it).
    void SetSkill(Skill skill) { _skill = skill; }
    Skill GetSkill() const { return _skill; }
    // What the bot knows of the screen.
    const ScreenSight& Sight() const { return _sight; }

    // One frame of play in the running game (a play state is current). `hunting`: the hide phase
    // is over.
    void PlayFrame(GameView& view, Game::LevelView& level, Game::GameManager& manager, bool hideMode, bool hunting);
    // One frame on the end screen: presses the plain claim or the restart once they can be
    // pressed. Returns whether it pressed something.
    bool EndScreenFrame(GameView& view);
    // A new game: forgets the level's points and what it saw. The bot draws its choices from
    // its own random stream, seeded here, so that the game's stream is the same whether the bot
    // or a replay of its input plays.
    void Reset(std::uint64_t seed = 0);
    // Whether the last PlayFrame pressed the call-for-help button.
    bool CalledForHelp() const { return _calledForHelp; }

private:
    void LearnLevel();
    void PlayHider(GameView& view, Game::LevelView& level, bool hunting);
    void PlaySeeker(GameView& view, Game::LevelView& level);
    // Holds the stick towards `target` along the navigation mesh; releases it when there.
    void Steer(engine::Joystick& stick, const glm::vec3& from, const glm::vec3& target, double now);
    bool InSight(const glm::vec3& from, const glm::vec3& to) const;
    // The novice: its reaction time and steering wobble for this frame.
    void NoviceFrame(double now);
    // What the bot believes of the seeker; false when it has no idea. `inView`: seen on the
    // screen, not guessed from the arrow or remembered.
    bool GuessSeeker(double now, glm::vec3& where, bool& inView) const;
    // The novice: now and then a choice is thrown away on a place picked at random.
    bool Wasted();
    // Where the noise marker sends the seeker: false when nowhere walkable.
    bool NoiseTarget(glm::vec3& target) const;
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }

    std::vector<glm::vec3> _points;   // walkable places spread over the level
    std::vector<double> _lastSeen;    // seeker bot: when each place was last near it
    glm::vec3 _target{0.0f};
    bool _hasTarget = false;
    double _nextChoice = 0.0;
    double _nextPath = 0.0;
    glm::vec3 _waypoint{0.0f};
    engine::NavMeshPath _path;  // the last path asked for, kept so re-planning does not allocate
    double _lastHelp = -100.0;
    glm::vec3 _noise{0.0f};      // seeker bot: where the noise marker last put a noise
    double _noiseTime = -100.0;  // and when
    std::uint64_t _frames = 0;
    bool _calledForHelp = false;
    std::mt19937_64 _random{0};

    Skill _skill = Skill::Expert;
    ScreenSight _sight;
    double _lag = 0.4;          // the novice's reaction time now
    double _nextLag = 0.0;
    float _wobble = 0.0f;       // radians the novice's stick is off its aim
    float _wobbleAim = 0.0f;
    double _nextWobble = 0.0;
    bool _seekerWasNear = false;  // the novice saw the seeker close by last frame
};

}  // namespace app::autoplay
