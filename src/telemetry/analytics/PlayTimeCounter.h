#pragma once
// Foreground time of a run: saved at every game stop, reported as a session message
// ("USER_TOTAL_TIME") at the next start. Background time is not counted.

#include <atomic>
#include <cstdint>

#include "telemetry/core/IOrvaneInit.h"

class PlayTimeCounter : public IOrvaneInit {
public:
    static constexpr const char* TotalTimeKey = "USER_TOTAL_TIME";
    static inline std::atomic<std::int64_t> CurrentSessionTimeSec{0};

    void Init() override;
    int GetPriority() override { return 2; }
    void SaveTotalTime();

private:
    std::atomic<std::int64_t> startTime{0};
};
