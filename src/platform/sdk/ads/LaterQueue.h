#pragma once
// Actions an outside-service stand-in owes the game: each runs on the main thread after its delay
// (unscaled seconds) and never in the frame it was asked for, as a real service's callbacks do.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class LaterQueue {
public:
    void Add(double delay, std::function<void()> action);
    // Runs the due actions in the order they were asked for; what they add waits for a later
    // call. The buffers keep their capacity, so a steady stream allocates nothing.
    void RunDue();
    std::size_t size() const { return _timed.size(); }

private:
    struct Timed {
        double at;
        std::uint64_t notBeforeFrame;
        std::function<void()> action;
    };
    std::vector<Timed> _timed, _running, _waiting;
};

}  // namespace platform
