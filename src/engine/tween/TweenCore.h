#pragma once
// The record behind every tween handle: timing, loops, callbacks and the play head.
// Records are pooled by the TweenManager and reused; handles (Tween, Sequence) tell a
// reused record from the one they were made for by its id.

#include <cstdint>
#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace engine {

class GameObject;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run back from the end value to the start value
};

using TweenCallback = SmallFunction<void()>;

class TweenCore {
public:
    enum class Kind { Float, Vec2, Vec3, Vec4, Sequence, Shake, Count };

    explicit TweenCore(Kind kind) : kind(kind) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    const Kind kind;
    std::uint32_t id = 0;

    // Settings.
    Ease ease = Ease::Unset;
    double duration = 0.0;  // one loop
    double delay = 0.0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    const void* target = nullptr;
    Ref<Object> link;  // the tween dies quietly with this object or component
    bool hasLink = false;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool alive = false;
    bool playing = true;
    bool started = false;
    bool completed = false;
    double delayElapsed = 0.0;
    double position = 0.0;  // 0 .. TotalDuration(), delay excluded
    int completedLoops = 0;
    TweenCore* parent = nullptr;  // the sequence this tween is nested in

    double TotalDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    bool LinkBroken() const { return hasLink && !link; }
    TweenCore* Root() {
        TweenCore* t = this;
        while (t->parent) t = t->parent;
        return t;
    }

    // Top-level play: consumes the delay, then moves the play head. True once complete.
    bool Advance(double dt);
    // Moves the play head to `pos` (clamped to 0..TotalDuration()), starting the tween the
    // first time and applying the value. True when this reached the end.
    bool Goto(double pos);

    // Whether this tween's link, or that of a tween nested in it, is gone.
    virtual bool AnyLinkBroken() const { return LinkBroken(); }
    // Whether this tween, or one nested in it, carries `t` as its target.
    virtual bool HasTarget(const void* t) const { return target == t; }

    // Clears every setting and callback so the record can be reused.
    virtual void Recycle();

protected:
    // Captures start values (first time the tween runs).
    virtual void Startup() = 0;
    // Applies the state at `loopTime` (0..duration, already mirrored for yoyo loops) of loop
    // `loopIndex`.
    virtual void ApplyAt(double loopTime, int loopIndex, bool backward) = 0;

    void Fire(TweenCallback& cb, const char* what);
};

}  // namespace engine
