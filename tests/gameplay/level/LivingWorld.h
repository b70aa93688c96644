#pragma once
// A small living level on the real engine (virtual clock, real physics and navigation): an
// open floor with a navigation mesh, the gameplay context of one game (game manager, timer
// ticked by the frame, parameters, model with the floor's bounds, game view with its four
// effect pools) and characters built like the level's: capsule, navigation agent, unit view,
// feet, speech bubbles and a behaviour-tree runner.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gameplay/core/Context.h"

class GameView;
namespace Game {
class GameManager;
class GameModel;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}
namespace Injection {
class Injector;
}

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
    M* Bind(std::shared_ptr<M> mediator, V* view);

    // Unbinds every mediator bound so far, last first.
    void TearDownBindings();

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::Engine eng{engine::EngineOptions{}};
    Injection::Context context;
    std::shared_ptr<Injection::Injector> injector;
    std::shared_ptr<Game::GameManager> manager;
    std::shared_ptr<Game::Core::Timer> timer;
    std::shared_ptr<Game::Config::GameConfig> config;
    std::shared_ptr<Game::GameModel> model;
    GameView* view = nullptr;
    Game::LevelView* level = nullptr;
    std::vector<Game::UnitView*> units;
    float floorHalf = 20.0f;

private:
    std::vector<std::function<void()>> _unbind;
};

#include "gameplay/core/Injector.h"

template <class M, class V>
M* LivingWorld::Bind(std::shared_ptr<M> mediator, V* v) {
    injector->Inject(mediator.get());
    mediator->Mediate(v);
    _unbind.push_back([mediator] { mediator->Unmediate(); });
    return mediator.get();
}
