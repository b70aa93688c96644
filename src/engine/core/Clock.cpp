#include "engine/core/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {

// Sleeps most of the way to `frameEnd` on `now`, then yields for the last stretch: steady frames
// without spinning.
template <class Now>
void SleepUntil(double frameEnd, const Now& now) {
    for (double left = frameEnd - now(); left > 0.0; left = frameEnd - now()) {
        // A sleep can overrun, so it aims 1 ms short: with 10 ms left it asks for 9, then yields
        // through the rest.
        if (left > 0.002) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace

void RealClock::Pace(double frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    SleepUntil(frameStart + 1.0 / targetFrameRate, [this] { return Now(); });
}

SteppedClock::SteppedClock() : _real(true), _paced(true), _start(std::chrono::steady_clock::now()) {
    _steps.reserve(1 << 16);  // 18 minutes at 60 frames a second before the list grows
}

SteppedClock::SteppedClock(std::vector<std::uint32_t> steps, bool paced)
    : _real(false), _paced(paced), _start(std::chrono::steady_clock::now()), _steps(std::move(steps)) {}

double SteppedClock::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count() - _lost / 1e6;
}

void SteppedClock::BeginFrame() {
    if (_real) {
        // The run's clock lags the real one by what the long steps lost.
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - _start).count() - _lost;
        const std::int64_t step = std::max<std::int64_t>(micros - _micros, 0);
        if (step > kMaxStep) _lost += step - kMaxStep;
        _steps.push_back(static_cast<std::uint32_t>(std::min<std::int64_t>(step, kMaxStep)));
    } else if (_frames >= _steps.size()) {
        _steps.push_back(kDefaultStep);
    }
    _micros += _steps[_frames++];
}

void SteppedClock::Pace(double frameStart, int targetFrameRate) {
    if (!_paced || targetFrameRate <= 0) return;
    // Now() stands still within a frame, so waiting on it would never end.
    SleepUntil(frameStart + 1.0 / targetFrameRate, [this] { return RealSeconds(); });
}

}  // namespace engine
