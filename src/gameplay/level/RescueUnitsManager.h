#pragma once
// Frees caught characters: on odd frames, a caught character that a free hider touches is
// released (once its last release is RescueReloadDuration behind it), the rescuer is paid
// CoinsByRescue, and the seekers hear the release.

#include <vector>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"

namespace engine {
class Collider;
}

namespace Game {

class RescueUnitsManager : public Game::Core::UI::Mediator<Game::LevelView> {
    HS_INJECTABLE;

public:
    // The navigation crowd keeps characters a radius sum apart, so capsules never overlap: a
    // rescuer counts as touching within this much more.
    static constexpr float kTouchReach = 0.2f;

    RescueUnitsManager();

    // Game-clock seconds of each character's last release (0: never), by slot.
    const std::vector<float>& LastRescueTime() const { return _lastRescueTime; }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();

    Game::Core::Timer* _timer = nullptr;
    Game::GameManager* _gameManager = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    std::vector<float> _lastRescueTime;
    int _victimLayerMask = 0;
    std::vector<engine::Collider*> _found;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::RescueUnitsManager, void, _timer, _gameManager, _config)
