/*
 * Converts between calendar fields, tick counts, Unix time and round-trip text. Calendar work goes
 * through a day number: DaysFromCivil builds it for the constructor and CivilFromDays takes it
 * apart for the getters, the text writer and the parser's date check. Conversions between UTC and
 * local time share LocalOffsetAtUtc, which asks the C library for the device's time zone. The kind
 * tag decides whether a conversion shifts the ticks or returns the value as it is.
 */
#include "telemetry/core/OrvaneDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (and back), after H. Hinnant's
// civil-date algorithms, shifted from the 1970 epoch.
constexpr std::int64_t kDaysTo1970 = 719'162;

// Counts in 400-year eras of 146097 days, with years that start in March. For 1970-01-01 the year
// becomes 1969, era 4, year of era 369, day of year 306 and day of era 135080, which gives 719468
// and, after the shift, 719162.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February belong to the previous March-based year, so a leap day is the last day
    // of its year and moves no month start.
    y -= m <= 2;
    // Integer division truncates toward zero; subtracting 399 first makes negative years round
    // down, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + kDaysTo1970;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

// Exact inverse of DaysFromCivil: 719162 gives day of era 135080, year of era 369, March-based
// month 10 and so 1970-01-01.
Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - kDaysTo1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. On the last day of an era,
    // 146096, they leave 145999, which gives year 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Moves January and February back into the calendar year they belong to.
    return {y + (m <= 2), m, d};
}

// Reads exactly count ASCII digits at pos. Too short a text or any other character gives false and
// leaves out untouched.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

// Fields are not range-checked: hour 24 simply carries into the next day. ParseRoundTrip therefore
// validates before it constructs.
OrvaneDateTime::OrvaneDateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TicksPerDay +
             (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond),
      _kind(kind) {}

OrvaneDateTime OrvaneDateTime::FromUnixMillis(std::int64_t millis) {
    // A millisecond is 10,000 ticks, so 1500 lands 15,000,000 ticks after the epoch.
    return {UnixEpochTicks + millis * 10'000, DateTimeKind::Utc};
}

OrvaneDateTime OrvaneDateTime::UtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now);
    return {UnixEpochTicks + ticks.count(), DateTimeKind::Utc};
}

OrvaneDateTime OrvaneDateTime::Now() { return UtcNow().ToLocalTime(); }

OrvaneDateTime OrvaneDateTime::Today() { return Now().Date(); }

int OrvaneDateTime::Year() const { return static_cast<int>(CivilFromDays(DayNumber()).y); }
int OrvaneDateTime::Month() const { return static_cast<int>(CivilFromDays(DayNumber()).m); }
int OrvaneDateTime::Day() const { return static_cast<int>(CivilFromDays(DayNumber()).d); }
// The time getters reduce the ticks to whole seconds of the day first: 13:45:30 is 49530, which
// yields 13, then 825 % 60 = 45, then 30.
int OrvaneDateTime::Hour() const { return static_cast<int>(_ticks % TicksPerDay / TicksPerSecond / 3600); }
int OrvaneDateTime::Minute() const { return static_cast<int>(_ticks % TicksPerDay / TicksPerSecond / 60 % 60); }
int OrvaneDateTime::Second() const { return static_cast<int>(_ticks % TicksPerDay / TicksPerSecond % 60); }

long OrvaneDateTime::LocalOffsetAtUtc(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / TicksPerSecond);
    std::tm tm{};
    // When the C library cannot convert the time, the offset counts as zero and local time equals
    // UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

OrvaneDateTime OrvaneDateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return {_ticks + LocalOffsetAtUtc(_ticks) * TicksPerSecond, DateTimeKind::Local};
}

OrvaneDateTime OrvaneDateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset at the wall time read as UTC, refined once so that readings near a
    // daylight-saving change land on the right side.
    long offset = LocalOffsetAtUtc(_ticks);
    // Example for a zone going from +1 to +2 hours at 01:00 UTC: wall time 01:30 first reads +2,
    // the second look at 23:30 UTC reads +1, and the result is the correct 00:30 UTC.
    offset = LocalOffsetAtUtc(_ticks - offset * TicksPerSecond);
    return {_ticks - offset * TicksPerSecond, DateTimeKind::Utc};
}

std::int64_t OrvaneDateTime::ToUnixSeconds() const {
    const std::int64_t utc = ToUniversalTime()._ticks - UnixEpochTicks;
    // Rounds down before 1970 as well: half a second before the epoch is -5,000,000 ticks and
    // gives -1, not 0.
    return utc >= 0 ? utc / TicksPerSecond : -((-utc + TicksPerSecond - 1) / TicksPerSecond);
}

std::string OrvaneDateTime::ToRoundTripString() const {
    const Civil c = CivilFromDays(DayNumber());
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(c.y), c.m, c.d,
                          Hour(), Minute(), Second());
    std::string out(buf, static_cast<std::size_t>(n));
    std::int64_t fraction = _ticks % TicksPerSecond;
    if (fraction != 0) {
        char digits[24];
        // Padding to seven digits keeps leading zeros, which carry the value; trailing zeros are
        // then dropped, so 5,000,000 ticks are written as ".5".
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f(digits);
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += '.' + f;
    }
    if (_kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        long offset = LocalOffsetAtUtc(ToUniversalTime()._ticks);
        const char sign = offset < 0 ? '-' : '+';
        // The sign is already stored, so hours and minutes are split from a positive number:
        // -12600 seconds become "-03:30".
        if (offset < 0) offset = -offset;
        std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", sign, offset / 3600, offset / 60 % 60);
        out += buf;
    }
    return out;
}

std::optional<OrvaneDateTime> OrvaneDateTime::ParseRoundTrip(std::string_view s) {
    int y, mo, d, h, mi, se;
    // The length test comes before the first direct index into s, so the separator checks stay
    // inside the text.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
        s[16] != ':' || !Digits(s, 17, 2, se))
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    // Converting there and back catches days the month does not have: 2024-02-30 comes back as
    // March 1 and is rejected.
    const Civil check = CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
    if (check.d != static_cast<unsigned>(d) || check.m != static_cast<unsigned>(mo)) return std::nullopt;

    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int count = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // An eighth fractional digit is refused rather than rounded, since a tick is the
            // smallest unit.
            if (count == 7) return std::nullopt;
            fraction = fraction * 10 + (s[pos] - '0');
            ++count;
            ++pos;
        }
        if (count == 0) return std::nullopt;
        // Scales short fractions to ticks: ".5" reads as 5 with one digit and becomes 5,000,000.
        for (; count < 7; ++count) fraction *= 10;
    }
    OrvaneDateTime value(y, mo, d, h, mi, se, DateTimeKind::Unspecified);
    value._ticks += fraction;
    if (pos == s.size()) return value;
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
        value._kind = DateTimeKind::Utc;
        return value;
    }
    int oh, om;
    if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && Digits(s, pos + 1, 2, oh) && s[pos + 3] == ':' &&
        Digits(s, pos + 4, 2, om) && oh <= 14 && om <= 59) {
        // The offset is what local time is ahead of UTC, so it is subtracted below: 12:00 with
        // "+02:00" is 10:00 UTC. The result is then shown in this device's zone, which may differ
        // from the one in the text.
        const std::int64_t offset = (static_cast<std::int64_t>(oh) * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
        OrvaneDateTime utc{value._ticks - offset * TicksPerSecond, DateTimeKind::Utc};
        return utc.ToLocalTime();
    }
    return std::nullopt;
}
