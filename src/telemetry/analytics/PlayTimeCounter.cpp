#include "telemetry/analytics/PlayTimeCounter.h"

#include "engine/core/Engine.h"
#include "telemetry/analytics/DwhLogCache.h"
#include "telemetry/core/OrvaneLogUtils.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneTimeUtils.h"

namespace {
// The play time of a run: the next engine counts from nothing (the total is in the store).
HS_CLEAR_AT_STOP([] { PlayTimeCounter::CurrentSessionTimeSec = 0; });
}  // namespace

void PlayTimeCounter::Init() {
    CurrentSessionTimeSec = 0;
    startTime = OrvaneTimeUtils::CurrentTimeSec();
    // On a first run the key is absent and nothing is logged. Read the value before the first
    // stop, which overwrites it with this run's total.
    if (OrvanePlayerPrefUtils::HasKey(TotalTimeKey)) {
        const auto stored = OrvanePlayerPrefUtils::GetOrDefault<std::int64_t>(TotalTimeKey, 0);
        DwhLogCache::Instance()->SessionLog(static_cast<int>(stored), std::string(TotalTimeKey));
    }
    OrvaneSceneObjectUtils::OnGameStop("PlayTimeCounter", 0, [this] { SaveTotalTime(); });
    OrvaneSceneObjectUtils::OnGameContinue("PlayTimeCounter", 0,
                                           [this] { startTime = OrvaneTimeUtils::CurrentTimeSec(); });
}

void PlayTimeCounter::SaveTotalTime() {
    const std::int64_t now = OrvaneTimeUtils::CurrentTimeSec();
    // Start at 100 and stop at 160 adds 60; continue at 200 and stop at 230 adds 30, so 90 is
    // saved.
    CurrentSessionTimeSec += now - startTime.load();
    // A stop without a continue (quit right after a stop) must not count the span twice.
    startTime = now;
    OrvanePlayerPrefUtils::Save<std::int64_t>(TotalTimeKey, CurrentSessionTimeSec.load());
    OrvaneLogUtils::Info("Current session time : " + std::to_string(CurrentSessionTimeSec.load()),
                         OrvaneLogUtils::AnalyticsColor);
}
