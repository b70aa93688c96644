#pragma once
// The gameplay context of one game played without the game's own states (the hunt demo, tests
// of the living level): the game manager, an injector, the frame timer, the parameters, the
// model and the skin data, installed in one context with the scene's views, and the mediators
// bound on it as a play state binds them.
//
//   Game::GameSetUp game;
//   game.model->LevelBounds = ...;                     // before Install
//   game.Install({gameView, levelView});
//   game.Bind(std::make_shared<Game::CagesManager>(), gameView);
//   ... every frame: game.timer->FrameStep() in an Update, game.timer->LateStep() in a LateUpdate
//   game.UnbindAll();                                   // last bound first

#include <functional>
#include <memory>
#include <vector>

#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"

namespace Game {
class GameManager;
class GameModel;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game {

class GameSetUp {
public:
    GameSetUp();
    ~GameSetUp();
    GameSetUp(const GameSetUp&) = delete;
    GameSetUp& operator=(const GameSetUp&) = delete;

    // Installs the game's objects and `views` (scene components: the game view, the level view)
    // and injects them; later calls add more views.
    void Install(const std::vector<Injection::Context::Item>& views);

    // Injects and binds `mediator` to `view`; it stays alive until unbound or dropped.
    template <class M, class V>
    M* Bind(std::shared_ptr<M> mediator, V* view) {
        injector->Inject(mediator.get());
        mediator->Mediate(view);
        _bound.push_back({mediator, [m = mediator.get()] { m->Unmediate(); }});
        return mediator.get();
    }
    // Unbinds every mediator bound so far, the last first.
    void UnbindAll();
    // Forgets the mediators without unbinding them (their views are being destroyed).
    void DropBindings() { _bound.clear(); }

    Injection::Context context;
    std::shared_ptr<Injection::Injector> injector;
    std::shared_ptr<GameManager> manager;
    std::shared_ptr<Core::Timer> timer;
    std::shared_ptr<Config::GameConfig> config;
    std::shared_ptr<GameModel> model;

private:
    struct Bound {
        std::shared_ptr<void> mediator;
        std::function<void()> unbind;
    };
    std::vector<Bound> _bound;
    bool _installed = false;
};

}  // namespace Game
