/*
 * Moves a tween's play head and fires its events. Advance turns frame time into a position after
 * the delay, and Goto turns a position into a loop and a local time, has the subclass apply it
 * through ApplyAt, then reports the progress. Sequences call Goto directly for their children.
 * Callbacks may kill the tween, so alive is tested again after each one that is followed by more
 * work.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Frame times add up in floating point; a tween whose play head is this close to its end
// is finished, so a 0.25 s tween ends on the 15th 1/60 s frame and not the 16th.
constexpr double kEndTolerance = 1e-6;
}  // namespace

// Returns true when the tween has completed or died during the step. Time beyond the delay is not
// lost: with delay 0.5, 0.49 elapsed and a step of 0.02, the play head moves by 0.01.
bool TweenCore::Advance(double dt) {
    if (!alive || !playing) return false;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay - kEndTolerance) return false;
        dt = delayElapsed - delay;
        // Ending the delay within the tolerance can leave a tiny negative rest.
        if (dt < 0.0) dt = 0.0;
        delayElapsed = delay;
    }
    return Goto(position + dt);
}

bool TweenCore::Goto(double pos) {
    const double total = TotalDuration();
    if (pos < 0.0) pos = 0.0;
    bool complete = false;
    if (std::isfinite(total) && pos >= total - kEndTolerance) {
        pos = total;
        complete = true;
    }
    // Startup comes before OnStart and waits for the first Goto, so start values are read after
    // the delay.
    if (!started) {
        started = true;
        Startup();
        Fire(onStart, "OnStart");
        if (!alive) return true;
    }

    int loopIndex = 0;
    double local = 0.0;
    if (duration <= 0.0) {
        // Zero length: lands on the end at once, loops or not.
        loopIndex = loops < 0 ? 0 : loops - 1;
        complete = true;
        pos = std::isfinite(total) ? total : 0.0;
    } else if (complete) {
        loopIndex = loops - 1;
        local = duration;
    } else {
        // With duration 2 under Yoyo, position 3.5 gives loop 1 and local 1.5; that loop runs
        // backward, so 0.5 is applied.
        loopIndex = static_cast<int>(std::floor(pos / duration));
        local = pos - loopIndex * duration;
        if (local < 0.0) local = 0.0;
        if (local > duration) local = duration;
    }
    const bool backward = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    ApplyAt(backward ? duration - local : local, loopIndex, backward);
    if (!alive) return true;

    position = pos;
    const int nowCompleted = complete ? (loops < 0 ? loopIndex + 1 : loops) : loopIndex;
    // Several loops passed in one step fire OnStepComplete once. Moving back lowers the count, so
    // replayed loops report again.
    const bool stepped = nowCompleted > completedLoops;
    completedLoops = nowCompleted;
    if (stepped) {
        Fire(onStepComplete, "OnStepComplete");
        if (!alive) return true;
    }
    Fire(onUpdate, "OnUpdate");
    if (!alive) return true;
    // A sequence keeps sending Goto to children that have ended; the flag stops OnComplete from
    // repeating until the play head has moved back.
    if (complete && !completed) {
        completed = true;
        Fire(onComplete, "OnComplete");
    } else if (!complete) {
        completed = false;
    }
    return complete;
}

// An exception is logged and goes no further, so the tween carries on as if the callback had
// returned.
void TweenCore::Fire(TweenCallback& cb, const char* what) {
    if (!cb) return;
    try {
        cb();
    } catch (...) {
        Log::Exception(std::current_exception(), std::string("tween ") + what);
    }
}

// Clearing the callbacks also destroys what they captured. The id is left alone here; alive =
// false is what turns existing handles inactive.
void TweenCore::Recycle() {
    ease = Ease::Unset;
    duration = 0.0;
    delay = 0.0;
    loops = 1;
    loopType = LoopType::Restart;
    ignoreTimeScale = false;
    target = nullptr;
    link.Reset();
    hasLink = false;
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    alive = false;
    playing = true;
    started = false;
    completed = false;
    delayElapsed = 0.0;
    position = 0.0;
    completedLoops = 0;
    parent = nullptr;
}

}  // namespace engine
