#pragma once
// The generic state machine of the game, the player and the AI units. A switch disposes the
// previous state, makes the new one current, logs "Change state <state>", initialises it and
// raises CHANGE_STATE with whatever state is current by then (an Initialize may switch again).

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "gameplay/core/framework/Inject.h"
#include "gameplay/core/framework/Injector.h"
#include "gameplay/core/framework/Log.h"
#include "gameplay/core/framework/OneListener.h"
#include "gameplay/core/framework/State.h"

namespace Game::Core {

template <class T>
class StateManager {
    static_assert(std::is_base_of_v<State, T>);
    template <class>
    friend struct ::Injection::Fields;

public:
    StateManager() { _statesMap.reserve(10); }
    virtual ~StateManager() = default;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    ListenerEvent<T*> CHANGE_STATE{_onChangeState};

    // Switches to the cached state of type S, creating it on the first switch. The state is
    // injected at every switch; a failed injection leaves the previous state current (the new
    // object stays cached).
    template <class S>
    S* SwitchToState() {
        static_assert(std::is_base_of_v<T, S>);
        auto& slot = _statesMap[std::type_index(typeid(S))];
        if (!slot) slot = std::make_shared<S>();
        S* state = static_cast<S*>(slot.get());
        RequireInjector()->Inject(state);
        SetCurrent(slot);
        return state;
    }
    // Switches to the given object (not cached).
    template <class S>
    S* SwitchToState(std::shared_ptr<S> state) {
        static_assert(std::is_base_of_v<T, S>);
        RequireInjector()->Inject(state.get());
        SetCurrent(std::shared_ptr<T>(state));
        return state.get();
    }

    T* Current() const { return _state.get(); }

    // Disposes the current state, if any, and clears it.
    virtual void Dispose() final {
        if (!_state) return;
        std::shared_ptr<T> state = std::move(_state);
        state->Dispose();
    }

protected:
    void SetCurrent(std::shared_ptr<T> state) {
        // Held until the end of the switch even if a nested switch replaces it.
        std::shared_ptr<T> previous = _state;
        if (previous) previous->Dispose();
        _state = state;
        Log::Info("Change state " + state->ToString());
        state->Initialize();
        _onChangeState.Invoke(_state.get());
    }

    Injection::Injector* RequireInjector() const {
        if (!_injector) throw Injection::LookupError("StateManager: no Injector injected");
        return _injector;
    }

    Injection::Injector* _injector = nullptr;

private:
    OneListener<T*> _onChangeState;
    std::unordered_map<std::type_index, std::shared_ptr<T>> _statesMap;
    std::shared_ptr<T> _state;
};

}  // namespace Game::Core

// The machine's one marked field, written by hand because the machine is a template.
template <class T>
struct Injection::Probe<Game::Core::StateManager<T>> {
    template <class X>
    static constexpr bool hs__injector = requires {
        &X::_injector;
    };
};
template <class T>
struct Injection::ProtectedProbe<Game::Core::StateManager<T>> : Game::Core::StateManager<T> {
    template <class X = ProtectedProbe>
    static constexpr bool hs__injector = requires {
        &X::_injector;
    };
};
template <class T>
struct Injection::Fields<Game::Core::StateManager<T>> {
    static constexpr bool declared = true;
    using BaseType = void;
    using C = Game::Core::StateManager<T>;
    template <class E>
    static void Collect(std::vector<InjectField>& out, bool inherited) {
        AddField<E, C>(out, inherited, &C::_injector, "_injector", Probe<C>::template hs__injector<C>,
                       ProtectedProbe<C>::template hs__injector<>, [](void* exact, void* value) {
                           static_cast<C*>(static_cast<E*>(exact))->_injector = static_cast<Injector*>(value);
                       });
    }
};
