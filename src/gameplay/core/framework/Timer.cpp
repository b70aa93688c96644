#include "gameplay/core/framework/Timer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Game::Core {

Timer::Timer() : _lastTime(GetTime()) {}

// A millisecond tick count, like the system's: the clock reading truncated to whole
// milliseconds (a hair of slack absorbs the rounding of a virtual clock summing 1/60 s steps).
float Timer::GetTime() const {
    const double ms = std::floor(engine::Time::realtimeSinceStartup() * 1000.0 + 1e-6);
    return static_cast<float>(ms / 1000.0);
}

float Timer::time() const { return static_cast<float>(engine::Time::time()); }

void Timer::FrameStep() {
    const float now = GetTime();
    const float previous = _lastTime;
    const float delta = now - previous;
    _unscaledTime += delta;
    _deltaTime = delta * _scaleTime;
    _time += _deltaTime;
    _lastTime = now;
    _tickListener.Invoke();
    // At most once per frame, however long the frame was, and regardless of the time scale.
    if (std::floor(now) > std::floor(previous)) _oneSecondTickListener.Invoke();
}

void Timer::LateStep() { _postTickListener.Invoke(); }

}  // namespace Game::Core
