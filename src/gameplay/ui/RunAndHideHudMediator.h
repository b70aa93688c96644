#pragma once
// In a hide game, during the hide phase: the big "Run and hide!" call, and an arrow beside the
// player's character that points along a way out, away from the seeker. Both go when the hunt
// begins. Seek games never add it.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/level/WayOut.h"
#include "gameplay/ui/GameHud.h"

namespace engine {
class Camera;
}
namespace Game {
class LevelView;
}
namespace Game::Config {
class GameConfig;
}
namespace Game::Core {
class Timer;
}

namespace Game::UI {

class RunAndHideHudMediator : public Game::Core::UI::Mediator<GameHud> {
    HS_INJECTABLE;

public:
    // The arrow for a character seen at screen point `at` (pixels, origin bottom left) whose way
    // out runs towards screen point `towards`: its centre `radius` pixels from `at` in that
    // direction, and its turn in degrees about the screen normal (0 = pointing up). False when
    // the two points coincide.
    static bool PlaceArrow(glm::vec2 at, glm::vec2 towards, float radius, glm::vec2& position, float& angle);

    // Whether the call is up (the hide phase is on).
    bool IsCalling() const { return _calling; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();
    void SetCalling(bool calling);

    Game::Core::Timer* _timer = nullptr;
    LevelView* _levelView = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    engine::Camera* _camera = nullptr;
    WayOut _wayOut;
    glm::vec3 _direction{0.0f};
    double _endsAt = 0.0;
    double _nextLook = 0.0;
    bool _calling = false;
};

}  // namespace Game::UI

HS_INJECT_FIELDS(Game::UI::RunAndHideHudMediator, void, _timer, _levelView, _config)
