/*
 * Holds delayed actions and runs those whose time and frame have both come, moving entries between
 * three vectors so that a running action may add more.
 */
#include "platform/sdk/ads/LaterQueue.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace platform {

void LaterQueue::Add(double delay, std::function<void()> action) {
    // An action added in frame 10 with delay 0 gets notBeforeFrame 11, so it stays queued even if
    // RunDue is called again in frame 10.
    _timed.push_back({engine::Time::unscaledTime() + delay, engine::Time::frameCount() + 1, std::move(action)});
}

void LaterQueue::RunDue() {
    const double now = engine::Time::unscaledTime();
    const std::uint64_t frame = engine::Time::frameCount();
    auto due = [&](const Timed& t) { return t.at <= now && t.notBeforeFrame <= frame; };
    if (std::none_of(_timed.begin(), _timed.end(), due)) return;
    // With _timed emptied first, an action can call Add without touching the vector being
    // iterated.
    _running.swap(_timed);
    for (auto& item : _running) {
        if (due(item))
            item.action();
        else
            _waiting.push_back(std::move(item));
    }
    _running.clear();
    // Entries left over from this pass go ahead of those added during it, which keeps the order of
    // asking for the next call.
    for (auto& item : _timed) _waiting.push_back(std::move(item));
    _timed.clear();
    _timed.swap(_waiting);
}

}  // namespace platform
