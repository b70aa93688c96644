#pragma once
// The record behind a Sequence: nested tweens and callbacks placed on one timeline.

#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore final : public TweenCore {
public:
    struct Child {
        TweenCore* tween;
        double start;  // where the child's own delay begins on the timeline
    };
    struct Callback {
        double at;
        TweenCallback fn;
    };

    SequenceCore() : TweenCore(Kind::Sequence) {
        children.reserve(8);
        callbacks.reserve(4);
    }

    std::vector<Child> children;
    std::vector<Callback> callbacks;
    double lastAppendStart = 0.0;  // where Join places the next tween

    static double Span(const TweenCore* t);
    // Timeline length from the children and callbacks.
    void Measure();

    bool HasTarget(const void* t) const override;
    bool AnyLinkBroken() const override;
    void Recycle() override;

protected:
    void Startup() override;
    void ApplyAt(double loopTime, int loopIndex, bool backward) override;

private:
    void Render(double to);
    void Rewind();

    double _lastTime = -1.0;  // timeline position last rendered (-1: nothing yet)
    int _lastLoop = 0;
    bool _lastBackward = false;
};

}  // namespace engine
