#pragma once
// What a person at the screen knows of the other characters: those inside the camera's view
// (seen from above, so walls hide nobody) that show (an invisible hider only once caged), as
// they were a reaction time ago, and the HUD's markers: the arrow towards a seeker off screen
// and the marker of the last noise, an arrow at the edge for a noise off screen, read as
// roughly as a person reads them ("over there, past the edge": a direction, not a distance),
// or a ripple on the very spot of a noise in view. The autoplay bot plays from this instead of
// from the level itself.

#include <array>
#include <cstddef>
#include <deque>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Game {
class LevelView;
}
namespace Game::UI {
class GameHud;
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
    // what it showed `lag` seconds ago. `hud`: the game's HUD, whose markers that are up are
    // read (null: none). `self`: the player's character, whose place is known at once.
    void Look(const Game::LevelView& level, const engine::Camera* camera, const Game::UI::GameHud* hud,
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
    // Whether the noise marker was up, and where that puts the noise: the spot itself when the
    // marker stood on it (NoiseOnSpot), else a guess past the edge its arrow points at.
    bool NoiseShown() const { return _known.noise; }
    bool NoiseOnSpot() const { return _known.noiseOnSpot; }
    glm::vec3 NoiseGuess() const { return _known.noiseGuess; }
    // Off the screen: the floor under the screen's middle, where the guess's line starts.
    glm::vec3 NoiseFrom() const { return _known.noiseFrom; }

    // Whether a point at ground level (a character standing there) is inside the camera's view.
    static bool OnScreen(const engine::Camera& camera, const glm::vec3& ground);

private:
    struct Snapshot {
        double time = -1e9;
        std::array<Glimpse, kMaxUnits> units{};
        bool arrow = false;
        glm::vec3 arrowGuess{0.0f};
        bool noise = false;
        bool noiseOnSpot = false;
        glm::vec3 noiseGuess{0.0f};
        glm::vec3 noiseFrom{0.0f};
    };
    // What a marker at the screen's edge (screen point `marker`) says: the line on the floor from
    // `from` (under the screen's middle) through the marker to `guess`, past the edge. False
    // when the floor is not under both.
    static bool ReadEdgeMarker(const engine::Camera& camera, glm::vec2 marker, glm::vec3& from, glm::vec3& guess);
    // Where an arrow drawn pointing up and turned as `arrow` is puts what it points at, read from
    // screen point `from` along its direction past the screen's edge; measured from `self`.
    static glm::vec3 ReadArrow(const engine::Camera& camera, const engine::RectTransform& arrow, glm::vec2 from,
                               const glm::vec3& self);

    std::deque<Snapshot> _seen;  // newest last; the front is the oldest not yet taken in
    Snapshot _known;
    std::array<double, kMaxUnits> _lastSeen{};
    std::array<Glimpse, kMaxUnits> _last{};
};

}  // namespace app::autoplay
