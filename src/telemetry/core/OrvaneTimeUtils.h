#pragma once
// Clocks and the date text the kit writes into messages.

#include <cstdint>
#include <string>

#include "telemetry/core/OrvaneDateTime.h"

class OrvaneTimeUtils {
public:
    static std::int64_t CurrentTimeMillis();  // since the Unix epoch, UTC
    static std::int64_t CurrentTimeSec();
    // Year without leading zeros, then two-digit month and day: 2024-03-07, 987-12-09.
    static std::string DateToString(const OrvaneDateTime& date);
};
