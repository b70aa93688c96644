/*
 * Works out how many calendar days have passed since the first login and sends that figure on the
 * first run of a day. Init reads the stored first date and takes one of two paths, known player or
 * first login, then StartSending launches a coroutine that holds the message back until start-up
 * is done. The date sits behind its own mutex because it is too large for an atomic, while the two
 * retention figures are atomics.
 */
#include "telemetry/analytics/RetentionCounter.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"

namespace {
std::mutex& DateMutex() {
    static std::mutex m;
    return m;
}
OrvaneDateTime& DateStore() {
    static OrvaneDateTime d;
    return d;
}

// The retention of a run: the next engine works it out again.
HS_CLEAR_AT_STOP([] {
    {
        std::lock_guard lock(DateMutex());
        DateStore() = {};
    }
    RetentionCounter::Retention = 0;
    RetentionCounter::RetentionChanged = false;
});
}  // namespace

OrvaneDateTime RetentionCounter::FirstLoginDate() {
    std::lock_guard lock(DateMutex());
    return DateStore();
}

void RetentionCounter::SetFirstLoginDate(const OrvaneDateTime& date) {
    std::lock_guard lock(DateMutex());
    DateStore() = date;
}

// Counts midnights crossed, not elapsed hours: 23:59 to 00:01 the next day gives 1, and a clock
// set back gives 0.
int RetentionCounter::DaysBetween(const OrvaneDateTime& first, const OrvaneDateTime& now) {
    const auto days = now.DayNumber() - first.DayNumber();
    return days > 0 ? static_cast<int>(days) : 0;
}

void RetentionCounter::Init() {
    OrvanePlayerPrefUtils::Compute<OrvaneDateTime>(
        FirstLoginDateKey,
        [this](OrvaneDateTime first) {
            SetFirstLoginDate(first.ToLocalTime());
            const OrvaneDateTime now = OrvaneDateTime::Now();
            const OrvaneDateTime latest =
                OrvanePlayerPrefUtils::GetOrDefault<OrvaneDateTime>(LatestLoginDateKey, now).ToLocalTime();
            Retention = DaysBetween(FirstLoginDate(), now);
            // Compares dates without the time of day, so a second run on the same day sends
            // nothing.
            if (now.Date() > latest.Date()) {
                RetentionChanged = true;
                OrvanePlayerPrefUtils::Save<OrvaneDateTime>(LatestLoginDateKey, now);
                StartSending();
            } else {
                RetentionChanged = false;
            }
        },
        [this] {
            Retention = 0;
            RetentionChanged = true;
            const OrvaneDateTime today = OrvaneDateTime::Today();
            SetFirstLoginDate(today);
            OrvanePlayerPrefUtils::Save<OrvaneDateTime>(FirstLoginDateKey, today);
            OrvanePlayerPrefUtils::Save<OrvaneDateTime>(LatestLoginDateKey, today);
            StartSending();
        });
}

void RetentionCounter::StartSending() {
    OrvaneSceneObjectUtils::DoRoutine([this] { return WaitAndSend(); });
}

engine::Routine RetentionCounter::WaitAndSend() {
    while (true) {
        co_await engine::WaitForSecondsRealtime{1.0};
        // A stopping app also ends the wait, so the message is handed over even if start-up never
        // completed.
        if (OrvaneMain::InitComplete || !OrvaneSceneObjectUtils::ApplicationRunning) {
            RetentionLog(Retention.load(), FirstLoginDate());
            co_return;
        }
    }
}
