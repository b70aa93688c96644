#pragma once
// A routine that waits and then runs an action; the caller starts it on a scene object, so it
// stops with that object.

#include <functional>

#include "engine/core/Routine.h"

namespace Game::Core {

class ActionHelper {
public:
    // Waits `delay` seconds of game time, then invokes `action` if it is set.
    static engine::Routine StartAction(std::function<void()> action, float delay);
};

}  // namespace Game::Core
