#pragma once
// A small living level on the real engine (virtual clock, real physics and navigation): an
// open floor with a navigation mesh, the gameplay context of one game as the hunt demo sets it
// up (Game::GameSetUp: game manager, timer ticked by the frame, parameters, model with the
// floor's bounds) with a game view and its four effect pools, and characters built like the
// level's: capsule, navigation agent, unit view, feet, speech bubbles and a behaviour-tree runner.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gameplay/core/GameSetUp.h"

class GameView;
namespace Game {
class LevelView;
class UnitView;
}  // namespace Game

class LivingWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A character standing at `position` (on the floor); not yet in play.
    Game::UnitView* AddUnit(const std::string& name, glm::vec3 position);
    // The level view over every character added so far (index 0 first); also installed in
    // the context.
    Game::LevelView* MakeLevel();
    // Injects and binds a mediator to `view`, as a play state does; unbound at tear-down.
    template <class M, class V>
    M* Bind(std::shared_ptr<M> mediator, V* view) {
        return game.Bind(std::move(mediator), view);
    }

    // Unbinds every mediator bound so far, last first.
    void TearDownBindings() { game.UnbindAll(); }

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::Engine eng{engine::EngineOptions{}};
    Game::GameSetUp game;
    std::shared_ptr<Game::GameManager>& manager = game.manager;
    std::shared_ptr<Game::Core::Timer>& timer = game.timer;
    std::shared_ptr<Game::Config::GameConfig>& config = game.config;
    std::shared_ptr<Game::GameModel>& model = game.model;
    GameView* view = nullptr;
    Game::LevelView* level = nullptr;
    std::vector<Game::UnitView*> units;
    float floorHalf = 20.0f;
};
