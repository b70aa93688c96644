#include "engine/core/Clock.h"

#include <thread>

namespace engine {

void RealClock::Pace(double frameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    const double frameEnd = frameStart + 1.0 / targetFrameRate;
    // Sleep most of the way, then yield for the last stretch: steady frames without spinning.
    for (double left = frameEnd - Now(); left > 0.0; left = frameEnd - Now()) {
        if (left > 0.002) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.001));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace engine
