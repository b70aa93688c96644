#pragma once
// Turns the level's door bumps into noises: a free hider pushing a door is heard by the
// seekers (GameManager.FireSound). While bound it also hands every character's feet the
// footprint pool and the game manager, and takes every footprint back when the game ends.

#include "engine/core/Object.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameView.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Mediator.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"

namespace engine {
class Collider;
}

namespace Game {

class HearStepsManager : public Game::Core::UI::Mediator<Game::LevelView> {
    HS_INJECTABLE;

public:
    // `isShowEffect`: false when the player hides, true when the player seeks; it changes nothing.
    explicit HearStepsManager(bool isShowEffect = false) : _isShowEffect(isShowEffect) {}

protected:
    void Show() override;
    void Hide() override;

private:
    void OnDoorCollision(engine::Collider* collider);

    Game::Core::Timer* _timer = nullptr;
    ::GameView* _gameView = nullptr;
    Game::GameManager* _gameManager = nullptr;
    Game::LevelView* _levelView = nullptr;
    bool _isShowEffect = false;
    // The level goes before the play state when the whole game is torn down at once.
    engine::Ref<Game::LevelView> _level;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::HearStepsManager, void, _timer, _gameView, _gameManager, _levelView)
