#pragma once
// The one source of time for a run. RealClock reads the monotonic clock and paces frames;
// VirtualClock advances exactly one frame per step and never sleeps (tests, fast simulation).

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Called once at the start of every frame.
    virtual void BeginFrame() {}
    // Called at the end of every frame: waits, if the clock paces, until `frameStart + 1/fps`.
    virtual void Pace(double frameStart, int targetFrameRate) { (void)frameStart, (void)targetFrameRate; }
    virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : _start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }
    void Pace(double frameStart, int targetFrameRate) override;
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point _start;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : _frame(frameSeconds) {}
    double Now() const override { return _now; }
    void BeginFrame() override {
        if (_started) _now += _frame;
        _started = true;
    }
    bool isVirtual() const override { return true; }
    // Lets a test stage a long frame (a hitch) on the virtual clock.
    void Advance(double seconds) { _now += seconds; }
    double frameSeconds() const { return _frame; }

private:
    double _frame;
    double _now = 0.0;
    bool _started = false;
};

}  // namespace engine
