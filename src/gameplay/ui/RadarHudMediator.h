#pragma once
// Markers at the screen's edge towards what matters off screen. In a hide game an arrow points
// at the seeker while the seeker is off screen and hides while it is in view. In a seek game the
// noise marker shows a noise the hiders made for its few seconds: at the edge, its arrow towards
// a noise off screen, or on the spot of one in view; it fades out with the noise. While it is up
// it keeps to its noise: another noise takes it over only when it is nearer the player (the one
// worth walking to) or made at the same place (which starts its seconds again), so that a house
// full of bumped doors does not throw it from one side to the other.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/ui/GameHud.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}
namespace Game {
class GameManager;
class LevelView;
}  // namespace Game
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class RadarHudMediator : public Game::Core::UI::Mediator<GameHud> {
    HS_INJECTABLE;

public:
    enum class Target { Seeker, Noises };
    static constexpr double kNoiseSeconds = 5.0;  // how long a noise's marker stays up
    static constexpr double kRippleSeconds = 0.9;  // one spread of its ripple

    explicit RadarHudMediator(Target target = Target::Seeker) : _target(target) {}

    // Places the arrow for the seeker seen at screen point `p` (pixels, origin bottom left) on
    // a screen of `screen` pixels; the arrow's centre stays inside `min`..`max`. Returns
    // whether the arrow is shown; `position` and `angle` (degrees about the screen normal,
    // 0 = pointing up) are written only then.
    static bool PlaceArrow(glm::vec2 p, glm::vec2 screen, glm::vec2 min, glm::vec2 max, glm::vec2& position,
                           float& angle);
    // The noise marker's opacity `age` seconds after its noise: whole for most of its time, then
    // fading to nothing at kNoiseSeconds.
    static float NoiseAlpha(double age);
    // Whether a noise `heard` takes the marker over from the noise `shown`, made `age` seconds
    // ago, for the player standing at `player`.
    static bool TakesNoise(const glm::vec3& shown, double age, const glm::vec3& heard, const glm::vec3& player);
    static constexpr float kSamePlace = 2.5f;  // a noise this near the shown one is the same noise again

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();
    void OnSound(glm::vec3 position);
    void PlaceNoise();
    // The margins that keep a marker of `marker`'s size on the screen.
    void Margins(const engine::RectTransform* marker);

    Target _target;
    Game::Core::Timer* _timer = nullptr;
    LevelView* _levelView = nullptr;
    Game::GameManager* _gameManager = nullptr;
    float _minX = 0.0f, _maxX = 0.0f, _minY = 0.0f, _maxY = 0.0f;
    engine::Camera* _camera = nullptr;
    glm::vec3 _noise{0.0f};
    double _noiseTime = -1e9;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::RadarHudMediator, void, _timer, _levelView, _gameManager)
