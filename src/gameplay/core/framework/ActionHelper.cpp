/*
 * Waits first and tests the action afterwards, so an empty action still takes the whole delay.
 */
#include "gameplay/core/framework/ActionHelper.h"

namespace Game::Core {

engine::Routine ActionHelper::StartAction(std::function<void()> action, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (action) action();
}

}  // namespace Game::Core
