#pragma once
// First and latest login dates and the retention day (whole local calendar days since the
// first login). The first run of each calendar day sends a retention message.

#include <atomic>

#include "engine/core/Routine.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/IOrvaneInit.h"
#include "telemetry/core/OrvaneDateTime.h"

class RetentionCounter : public DWHLog::InternalLogManager, public IOrvaneInit {
public:
    static constexpr const char* FirstLoginDateKey = "FIRST_DATE";
    static constexpr const char* LatestLoginDateKey = "LATEST_DATE";

    static inline std::atomic<int> Retention{0};
    static inline std::atomic<bool> RetentionChanged{false};
    static OrvaneDateTime FirstLoginDate();

    void Init() override;
    int GetPriority() override { return -2; }
    // Waits (checking every second) for start-up to complete, then sends the retention log.
    engine::Routine WaitAndSend();

    // Whole calendar days from the date of `first` to the date of `now` (0 when not later).
    static int DaysBetween(const OrvaneDateTime& first, const OrvaneDateTime& now);

private:
    static void SetFirstLoginDate(const OrvaneDateTime& date);
    void StartSending();
};
