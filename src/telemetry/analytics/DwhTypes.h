#pragma once
// Small shared types of the data-warehouse messages: the game-facing enumerations, optional
// text (an absent text is written as null and fails every length check) and time spans.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

using OptText = std::optional<std::string>;
using OrvaneTimeSpan = std::chrono::duration<double>;

enum class AdType { Interstitial = 0, Reward = 1 };
enum class FlowType { Source = 0, Sink = 1 };
enum class LevelStatus { Fail = 0, Pass = 1 };
enum class AdStatus { Error = 0, Cancel = 1, Success = 2 };

const char* ToString(AdType v);
const char* ToString(FlowType v);
const char* ToString(LevelStatus v);
const char* ToString(AdStatus v);

// Length in 16-bit text units of UTF-8 text; -1 for an absent text.
int Utf16Length(const OptText& text);
// Whole seconds of a span, the fraction dropped.
int WholeSeconds(OrvaneTimeSpan span);
// A span as [-][d.]hh:mm:ss[.fffffff], e.g. 00:01:30.
std::string TimeSpanText(OrvaneTimeSpan span);

// Thrown by a message constructor when its arguments fail validation.
class DwhMessageException : public std::runtime_error {
public:
    explicit DwhMessageException(const std::string& message) : std::runtime_error(message) {}
};
