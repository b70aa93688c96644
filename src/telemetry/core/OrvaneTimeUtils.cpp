/*
 * Reads the system's wall clock as whole units since the epoch and turns a date into text, keeping
 * no state between calls.
 */
#include "telemetry/core/OrvaneTimeUtils.h"

#include <chrono>
#include <cstdio>

std::int64_t OrvaneTimeUtils::CurrentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t OrvaneTimeUtils::CurrentTimeSec() {
    using namespace std::chrono;
    // The cast drops the fraction: 1999 ms gives 1.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string OrvaneTimeUtils::DateToString(const OrvaneDateTime& date) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return {buf, static_cast<std::size_t>(n)};
}
