#pragma once
// The player's unit while it is alive: every frame it catches the hiders its vision sees (a
// seeker's), then turns and walks it after the on-screen joystick. Turning is faster the
// further the stick is pushed; walking slows while the heading differs from the stick and
// stops at 90 degrees or more, so a stick pulled straight back turns the unit on the spot.
// The feet stay on the navigation mesh and slide along walls; walked head-on into a wall or a
// piece of furniture, the unit slips sideways towards the nearest way past it (a doorway's edge,
// the furniture's end) when one is close.

#include <glm/vec3.hpp>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/units/PlayerState.h"

namespace engine {
class Joystick;
class Transform;
}  // namespace engine

namespace Game::Player {
class PlayerController;
}

namespace Game::Player::States {

class PlayerLiveState : public PlayerState {
    HS_INJECTABLE;

public:
    static constexpr float kSpeed = 4.2f;         // units per second at full tilt, straight on
    static constexpr float kRewardSpeed = 6.0f;   // after a speed reward, for this life

    // One frame of steering from heading `heading` (degrees) with stick (h, v).
    struct Step {
        float heading;   // the new heading, degrees
        float advance;   // distance walked along the new heading
    };
    static Step Steer(float heading, float h, float v, float angleLerpFactor, float speed, float frameTime);

    // The doorway assist: a step that the wall ahead took more than this share of...
    static constexpr float kBlockedShare = 0.3f;
    // ...looks this far to either side along the wall (in steps of the probe), nearest first, for a
    // place from which the way ahead is free this far; its sideways direction goes to `side`.
    static constexpr float kOpeningReach = 1.4f;
    static constexpr float kOpeningProbe = 0.35f;
    static constexpr float kOpeningDepth = 1.0f;
    static constexpr float kOpeningBackOff = 0.1f;
    static bool FindOpening(const glm::vec3& at, const glm::vec3& forward, glm::vec3& side);

    void Initialize() override;
    void Dispose() override;

    void TimerOnTICK();
    void OnRewardSpeed();

    float playerSpeed = kSpeed;

private:
    Game::Core::Timer* _timer = nullptr;
    ::GameView* _view = nullptr;
    PlayerController* _playerController = nullptr;
    Game::Config::GameConfig* _config = nullptr;
    GameManager* _gameManager = nullptr;

    engine::Joystick* _joystick = nullptr;
    engine::Transform* _transform = nullptr;
};

}  // namespace Game::Player::States

HS_INJECT_FIELDS(Game::Player::States::PlayerLiveState, Game::Player::States::PlayerState, _timer, _view,
                 _playerController, _config, _gameManager)
