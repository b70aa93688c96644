/*
 * Converts between calendar fields, stored text and a single count of seconds in which each day
 * has 86400, so daylight-saving shifts play no part in the arithmetic. NowLocal (on the device
 * clock) and ParseLocal both end in MakeLocal, which rests on DaysFromCivil; FormatLocal undoes
 * the two. The one piece of shared state is the replaceable clock, which NowLocal asks first.
 */
#include "meta/TimeUltility.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
// Empty until SetLocalClock fills it; NowLocal takes an empty function to mean the device clock.
std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last:
    // 2024-02-29 becomes day 365, counted from 0, of year 2023.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

TimeData TimeUltility::SecondToTimeData(double secs) {
    // Whole seconds first, then integer splits: no rounding slips at minute boundaries.
    const std::int64_t s = secs > 0.0 ? static_cast<std::int64_t>(std::floor(secs)) : 0;
    return {static_cast<int>(s / 3600), static_cast<int>(s % 3600 / 60), static_cast<int>(s % 60)};
}

std::int64_t TimeUltility::NowLocal() {
    if (Clock()) return Clock()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return MakeLocal(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

void TimeUltility::SetLocalClock(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

std::int64_t TimeUltility::MakeLocal(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

std::string TimeUltility::FormatLocal(std::int64_t wall) {
    // Rounds down, so a moment before 1970 keeps a positive time of day: -1 gives day -1 and rest
    // 86399, which prints as 23:59:59.
    std::int64_t days = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
    const std::int64_t rest = wall - days * 86400;
    // Civil date from days (inverse of DaysFromCivil).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(y), m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60));
    return buf;
}

std::optional<std::int64_t> TimeUltility::ParseLocal(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const std::string copy(text);
    // The extra %c catches trailing text: a seventh match makes the count differ from 6, and the
    // text is refused.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    return MakeLocal(y, mo, d, h, mi, s);
}
