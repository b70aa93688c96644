#pragma once
// A span split into whole hours, minutes and seconds (for countdowns).

struct TimeData {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const TimeData&) const = default;
};
