/*
 * Turns enumeration values, optional text and time spans into plain texts and counts. The
 * functions share no state, so they can be called in any order and from several threads at once.
 */
#include "telemetry/analytics/DwhTypes.h"

#include <cmath>
#include <cstdio>

const char* ToString(AdType v) { return v == AdType::Reward ? "Reward" : "Interstitial"; }
const char* ToString(FlowType v) { return v == FlowType::Sink ? "Sink" : "Source"; }
const char* ToString(LevelStatus v) { return v == LevelStatus::Pass ? "Pass" : "Fail"; }
const char* ToString(AdStatus v) {
    switch (v) {
        case AdStatus::Error: return "Error";
        case AdStatus::Cancel: return "Cancel";
        case AdStatus::Success: return "Success";
    }
    return "Error";
}

// Counts the bytes that start a character: "aé" followed by one emoji is 1 + 2 + 4 bytes and gives
// 1 + 1 + 2 = 4 units.
int Utf16Length(const OptText& text) {
    if (!text) return -1;
    int units = 0;
    for (unsigned char c : *text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;         // four-byte sequences need a surrogate pair
    }
    return units;
}

int WholeSeconds(OrvaneTimeSpan span) { return static_cast<int>(std::trunc(span.count())); }

std::string TimeSpanText(OrvaneTimeSpan span) {
    // Rounding to ticks comes before the split so that a nearly full second carries over:
    // 59.99999999 s becomes 600000000 ticks and prints as 00:01:00.
    long long ticks = std::llround(span.count() * 1e7);
    const bool negative = ticks < 0;
    if (negative) ticks = -ticks;
    const long long totalSeconds = ticks / 10'000'000, fraction = ticks % 10'000'000;
    // Days are split off here and the hours wrap at 24 below: 93784.5 s prints as
    // 1.02:03:04.5000000.
    const long long days = totalSeconds / 86400;
    char buf[64];
    std::string out = negative ? "-" : "";
    if (days) out += std::to_string(days) + ".";
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", totalSeconds / 3600 % 24, totalSeconds / 60 % 60,
                  totalSeconds % 60);
    out += buf;
    if (fraction) {
        std::snprintf(buf, sizeof buf, ".%07lld", fraction);
        out += buf;
    }
    return out;
}
