#pragma once
// What a person at the screen knows of the other characters: those inside the camera's view
// (seen from above, so walls hide nobody) that show (an invisible hider only once caged), as they were a reaction time ago, and the HUD's
// arrow towards a seeker off screen, read as roughly as a person reads it ("over there, past
// the edge"). The novice autoplay bot plays from this instead of from the level itself.

#include <array>
#include <cstddef>
#include <deque>

#include <glm/vec3.hpp>

namespace Game {
class LevelView;
}
namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace app::autoplay {

class ScreenSight {
public:
    static constexpr std::size_t kMaxUnits = 8;

    struct Glimpse {
        bool seen = false;
        bool caught = false;
        glm::vec3 position{0.0f};
    };

    ScreenSight() { Reset(); }
    void Reset();
    // Looks at the screen at time `now` (the camera may be null: nothing shows) and takes in
    // what it showed `lag` seconds ago. `arrow`: the HUD's seeker arrow, or null when the HUD
    // has none. `self`: the player's character, whose place is known at once.
    void Look(const Game::LevelView& level, const engine::Camera* camera, const engine::RectTransform* arrow,
              std::size_t self, double now, double lag);

    // What was taken in last.
    bool Sees(std::size_t unit) const { return unit < kMaxUnits && _known.units[unit].seen; }
    const Glimpse& Unit(std::size_t unit) const { return _known.units[unit]; }
    // When a unit was last taken in on screen (a long time ago when never) and how it was then.
    double LastSeen(std::size_t unit) const { return _lastSeen[unit]; }
    const Glimpse& LastGlimpse(std::size_t unit) const { return _last[unit]; }
    // Whether the seeker arrow was shown, and where that puts the seeker.
    bool ArrowShown() const { return _known.arrow; }
    glm::vec3 ArrowGuess() const { return _known.arrowGuess; }

    // Whether a point at ground level (a character standing there) is inside the camera's view.
    static bool OnScreen(const engine::Camera& camera, const glm::vec3& ground);

private:
    struct Snapshot {
        double time = -1e9;
        std::array<Glimpse, kMaxUnits> units{};
        bool arrow = false;
        glm::vec3 arrowGuess{0.0f};
    };
    static glm::vec3 ReadArrow(const engine::Camera& camera, const engine::RectTransform& arrow, const glm::vec3& self);

    std::deque<Snapshot> _seen;  // newest last; the front is the oldest not yet taken in
    Snapshot _known;
    std::array<double, kMaxUnits> _lastSeen{};
    std::array<Glimpse, kMaxUnits> _last{};
};

}  // namespace app::autoplay
