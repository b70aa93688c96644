#pragma once
// In a hide game, an arrow at the screen edge points at the seeker while the seeker is off
// screen; it is hidden while the seeker is in view.

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/ui/GameHud.h"

namespace engine {
class Camera;
}
namespace Game {
class LevelView;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class RadarHudMediator : public Game::Core::UI::Mediator<GameHud> {
    HS_INJECTABLE;

public:
    // Places the arrow for the seeker seen at screen point `p` (pixels, origin bottom left) on
    // a screen of `screen` pixels; the arrow's centre stays inside `min`..`max`. Returns
    // whether the arrow is shown; `position` and `angle` (degrees about the screen normal,
    // 0 = pointing up) are written only then.
    static bool PlaceArrow(glm::vec2 p, glm::vec2 screen, glm::vec2 min, glm::vec2 max, glm::vec2& position,
                           float& angle);

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    Game::Core::Timer* _timer = nullptr;
    LevelView* _levelView = nullptr;
    float _minX = 0.0f, _maxX = 0.0f, _minY = 0.0f, _maxY = 0.0f;
    engine::Camera* _camera = nullptr;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::RadarHudMediator, void, _timer, _levelView)
