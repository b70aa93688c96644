#pragma once
// Null-safe calls of actions. The forms whose last argument is an ExceptionAction are the one
// place where a listener's failure is caught: the exception goes to that action instead of up.

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"

namespace Game::Core {

using ExceptionAction = engine::Delegate<void(const std::exception&)>;

class ActionExtentions {
public:
    // SafeInvoke(action, args...): calls the action when it is set.
    // SafeInvoke(action, args..., exceptionAction): the same inside a handler; an exception is
    // passed to exceptionAction (when set) instead of propagating.
    template <class F, class... A>
    static void SafeInvoke(const F& action, A&&... args) {
        if constexpr (sizeof...(A) > 0 && IsExceptionAction<Last<A...>>) {
            InvokeGuarded(action, std::forward_as_tuple(std::forward<A>(args)...),
                          std::make_index_sequence<sizeof...(A) - 1>{});
        } else {
            if (IsSet(action)) action(std::forward<A>(args)...);
        }
    }

private:
    template <class... A>
    using Last = std::decay_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
    template <class T>
    static constexpr bool IsExceptionAction = std::is_same_v<T, ExceptionAction>;

    template <class F>
    static bool IsSet(const F& action) {
        if constexpr (std::is_pointer_v<F>)
            return action != nullptr;
        else if constexpr (std::is_constructible_v<bool, const F&>)
            return static_cast<bool>(action);
        else
            return true;
    }

    template <class F, class Tuple, std::size_t... I>
    static void InvokeGuarded(const F& action, Tuple&& args, std::index_sequence<I...>) {
        constexpr std::size_t last = std::tuple_size_v<std::remove_reference_t<Tuple>> - 1;
        const ExceptionAction& onError = std::get<last>(args);
        if (!IsSet(action)) return;
        try {
            action(std::get<I>(std::forward<Tuple>(args))...);
        } catch (const std::exception& e) {
            if (onError) onError(e);
        } catch (...) {
            if (onError) onError(std::runtime_error("non-standard exception"));
        }
    }
};

}  // namespace Game::Core
