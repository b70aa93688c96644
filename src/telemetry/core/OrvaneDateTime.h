#pragma once
// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01, tagged with its
// kind (UTC, local wall time, or unspecified). Its text form is the ISO 8601 round-trip form
// the kit stores: up to seven fractional digits, then "Z", the local offset, or nothing.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class OrvaneDateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    OrvaneDateTime() = default;
    OrvaneDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   DateTimeKind kind = DateTimeKind::Unspecified);
    static OrvaneDateTime FromTicks(std::int64_t ticks, DateTimeKind kind) { return {ticks, kind}; }
    static OrvaneDateTime FromUnixMillis(std::int64_t millis);  // UTC

    static OrvaneDateTime UtcNow();
    static OrvaneDateTime Now();    // local wall time
    static OrvaneDateTime Today();  // local midnight

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Midnight of the same day, same kind.
    OrvaneDateTime Date() const { return {_ticks - _ticks % TicksPerDay, _kind}; }
    // Days since 0001-01-01 of the calendar day.
    std::int64_t DayNumber() const { return _ticks / TicksPerDay; }
    OrvaneDateTime AddDays(int days) const { return {_ticks + days * TicksPerDay, _kind}; }
    OrvaneDateTime AddSeconds(std::int64_t s) const { return {_ticks + s * TicksPerSecond, _kind}; }

    // UTC and unspecified values are taken as UTC; local values are returned unchanged.
    OrvaneDateTime ToLocalTime() const;
    // Local and unspecified values are taken as local wall time; UTC values unchanged.
    OrvaneDateTime ToUniversalTime() const;
    std::int64_t ToUnixSeconds() const;

    std::string ToRoundTripString() const;
    // Reads the round-trip form back: "Z" gives UTC, an offset gives the local time of
    // that instant, no suffix gives an unspecified value. Empty on anything else.
    static std::optional<OrvaneDateTime> ParseRoundTrip(std::string_view text);

    bool operator==(const OrvaneDateTime& o) const = default;
    // Orders by ticks alone, as wall-clock readings.
    std::strong_ordering operator<=>(const OrvaneDateTime& o) const { return _ticks <=> o._ticks; }

private:
    OrvaneDateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    // Offset of local wall time from UTC, in seconds, at the given UTC instant.
    static long LocalOffsetAtUtc(std::int64_t utcTicks);

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};
