#pragma once
// Time helpers of the meta game: splitting seconds for countdowns, and the device's local
// wall clock with the text form the profile stores it in ("2026-12-23 18:00:00").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "meta/TimeData.h"

class TimeUltility {
public:
    // Whole hours, minutes and seconds of `secs` (negative spans count as 0).
    static TimeData SecondToTimeData(double secs);

    // Local wall time in seconds, counted as if the local calendar were UTC (so the
    // difference of two readings is the wall-clock difference, as the device shows it).
    static std::int64_t NowLocal();
    // Replaces the clock (tests); an empty function restores the device clock.
    static void SetLocalClock(std::function<std::int64_t()> clock);

    static std::string FormatLocal(std::int64_t wallSeconds);
    // Empty when the text is not of the stored form.
    static std::optional<std::int64_t> ParseLocal(std::string_view text);
    // Wall seconds of a calendar date and time.
    static std::int64_t MakeLocal(int year, int month, int day, int hour, int minute, int second);
};
