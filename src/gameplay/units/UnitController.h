#pragma once
// What the player's and the AI units' controllers share: the unit's view, a child context of
// the scene's context in which the controller registers itself and a child injector (so that
// its states receive both), the view's outline from GameView, and the order in which a unit is
// put in play and taken out of it. Each controller keeps its own state machine and says what
// its unit's navigation agent needs beyond that.

#include <glm/vec2.hpp>
#include <memory>

#include "gameplay/core/GameConfig.h"
#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Injector.h"
#include "meta/SkinData.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace Game {

class UnitView;

class UnitController {
    HS_INJECTABLE;

public:
    // Avoidance priorities of the unit's agent: a unit in play gives way less than a caught one.
    static constexpr int kLivePriority = 50;
    static constexpr int kCaughtPriority = 60;

    virtual ~UnitController() = default;
    UnitController(const UnitController&) = delete;
    UnitController& operator=(const UnitController&) = delete;

    UnitView* View() const { return _view; }
    glm::vec2 Position() const;
    Injection::Context& ChildContext() { return *_childContext; }

    // Puts the unit in play as a hider (true) or the seeker (false): the agent's set-up, the
    // role, visible, the idle pose, then a new live state.
    void Live(bool isVictim);
    // The unit has been caught: the live state ends, the agent gives way more and the unit takes
    // the caught pose.
    void Kill();
    // Ends the live state; the view is left as it is.
    void Dispose();
    // The free hider the unit's vision sees now, or nullptr (always nullptr for a hider).
    engine::Collider* GetSeenVictim() const;

protected:
    // Creates the child context with its injector and gives the view its outline. The derived
    // controller then registers itself (RegisterSelf) and injects its state machine.
    UnitController(Injection::Context* context, UnitView* view);
    // Installs `self`, under its exact type, and the child injector in the child context.
    template <class C>
    void RegisterSelf(C* self) {
        _childContext->Install({Injection::Context::Item::Borrow(self), _childInjector});
    }

    // What Live sets on the agent before its avoidance priority; nothing by default.
    virtual void SetUpAgent(engine::NavMeshAgent& agent) { (void)agent; }
    // Switches the controller's machine to a new live state.
    virtual void StartLive() = 0;
    // Disposes the controller's machine, ending the live state.
    virtual void EndLive() = 0;

    // Injected. Protected, not private: the injector fills inherited fields only when the
    // derived class can see them.
    Game::Config::GameConfig* _config = nullptr;
    ::SkinData* _skinData = nullptr;

    UnitView* _view;
    std::unique_ptr<Injection::Context> _childContext;
    std::shared_ptr<Injection::Injector> _childInjector;
};

}  // namespace Game

HS_INJECT_FIELDS(Game::UnitController, void, _config, _skinData)
