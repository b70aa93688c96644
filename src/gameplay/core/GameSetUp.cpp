/*
 * Creates the shared game objects once and feeds them, with the views of each call, into one
 * injection context. Install may be called again with new views.
 */
#include "gameplay/core/GameSetUp.h"

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameModel.h"
#include "gameplay/core/framework/Timer.h"
#include "meta/SkinData.h"

namespace Game {

GameSetUp::GameSetUp()
    : injector(std::make_shared<Injection::Injector>(&context)),
      manager(std::make_shared<GameManager>()),
      timer(std::make_shared<Core::Timer>()),
      config(std::make_shared<Config::GameConfig>()),
      model(std::make_shared<GameModel>()) {}

GameSetUp::~GameSetUp() = default;

void GameSetUp::Install(const std::vector<Injection::Context::Item>& views) {
    // The shared objects go in on the first call only; ApplyInstall runs each time, after the new
    // views are added.
    if (!_installed) {
        context.Install({manager, injector, timer, config, model, std::make_shared<SkinData>()});
        _installed = true;
    }
    context.Install(views);
    context.ApplyInstall();
}

void GameSetUp::UnbindAll() {
    // Bindings are undone in reverse order, the latest first.
    for (auto it = _bound.rbegin(); it != _bound.rend(); ++it) it->unbind();
    _bound.clear();
}

}  // namespace Game
