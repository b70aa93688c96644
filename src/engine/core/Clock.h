#pragma once
// The one source of time for a run. RealClock reads the monotonic clock and paces frames;
// VirtualClock advances exactly one frame per step and never sleeps (tests, fast simulation).

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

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
    // Holds the clock: frames go on, but no time passes in them (delta 0, the same reading, no
    // fixed step), so that a wait for other threads, which need main-thread frames to get on,
    // leaves no trace in the run's times. Only a virtual clock can be held (the others ignore
    // it: real time passes anyway). Held frames come in pairs: a release after an odd number of
    // them holds one frame more, so that every later frame has the parity it would have had
    // without the hold (the game does things on alternate frames).
    virtual void Hold(bool held) { (void)held; }
    // Frames begun while the clock was held, since it started.
    virtual std::uint64_t heldFrames() const { return 0; }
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
        if (!_started) {
            _started = true;
            return;
        }
        if (_held || (_heldFrames & 1u) != 0) {
            ++_heldFrames;
            return;
        }
        _now += _frame;
    }
    bool isVirtual() const override { return true; }
    void Hold(bool held) override { _held = held; }
    std::uint64_t heldFrames() const override { return _heldFrames; }
    // Lets a test stage a long frame (a hitch) on the virtual clock.
    void Advance(double seconds) { _now += seconds; }
    double frameSeconds() const { return _frame; }

private:
    double _frame;
    double _now = 0.0;
    bool _started = false;
    bool _held = false;
    std::uint64_t _heldFrames = 0;
};

// Frame times in whole microseconds, read once at the start of every frame: Now() is the frame's
// start however late in the frame it is asked. The times come from the real clock (a recorded
// run, paced like RealClock) or from a list of frame steps (the replay of such a run, or a test
// staging uneven frames). Every frame's step is kept, so that a run can be played back reading
// exactly the clock values it read.
class SteppedClock final : public Clock {
public:
    static constexpr std::uint32_t kDefaultStep = 16667;  // after a list runs out: 60 frames a second
    // The longest step on the real clock (the process was stopped, the machine slept): the run
    // goes on as if the frame had taken this long, so that its steps stay within what a replay
    // of it plays back. The frame's delta time is capped far lower anyway.
    static constexpr std::uint32_t kMaxStep = 10'000'000;

    // Real time.
    SteppedClock();
    // steps[0] is the start of the first frame, steps[k] the length of frame k; `paced`: frames
    // last at least their target length in real time as well.
    SteppedClock(std::vector<std::uint32_t> steps, bool paced);

    double Now() const override { return static_cast<double>(_micros) / 1e6; }
    void BeginFrame() override;
    void Pace(double frameStart, int targetFrameRate) override;
    bool isVirtual() const override { return !_real; }
    // The steps of the frames begun so far.
    std::span<const std::uint32_t> steps() const { return {_steps.data(), _frames}; }

private:
    double RealSeconds() const;
    bool _real;
    bool _paced;
    std::chrono::steady_clock::time_point _start;
    std::vector<std::uint32_t> _steps;
    std::size_t _frames = 0;
    std::int64_t _micros = 0;
    std::int64_t _lost = 0;  // real microseconds the capped steps left out
};

}  // namespace engine
