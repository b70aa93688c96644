#pragma once
// The kit's fixed times, in one place. The game runs on them as they are; a test that only needs
// the kit to get on with its work (not one of these times' own tests) shortens them all at once.

#include <atomic>
#include <chrono>

class OrvaneTimings {
public:
    // From the start of delivery to the first flush of the queues (3 s).
    static std::chrono::milliseconds FirstDelivery() { return Scaled(3000); }
    // Between flushes of each message queue and of the start-up cache (1 s).
    static std::chrono::milliseconds DeliveryPeriod() { return Scaled(1000); }
    // Between ticks of the schedule checker (1 s).
    static std::chrono::milliseconds CheckerTick() { return Scaled(1000); }
    // How long no worker may have answered, with jobs waiting, before the pool grows (2 s).
    static std::chrono::milliseconds PoolGrowthWait() { return Scaled(2000); }
    // Between flushes of the resource sums (5 s).
    static std::chrono::milliseconds CounterPeriod() { return Scaled(5000); }

    // Tests only: every time above divided by `divisor` (1 puts the real ones back).
    static void ShortenForTests(int divisor) { _divisor = divisor < 1 ? 1 : divisor; }

private:
    static std::chrono::milliseconds Scaled(int ms) { return std::chrono::milliseconds(ms / _divisor.load()); }
    static inline std::atomic<int> _divisor{1};
};
