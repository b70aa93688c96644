#pragma once
// The colour tags some log lines carry ("<color=#rrggbb>text</color>", as the telemetry kit
// writes them): turned into ANSI colours for a terminal, or removed for a plain stream.
// Anything that is not a well-formed colour tag is left as it stands.

#include <string>
#include <string_view>

namespace engine::LogColorTags {

// True when `text` holds at least one colour tag worth converting.
bool Has(std::string_view text);
// 24-bit ANSI foreground colours; a closing tag returns to the enclosing colour (or the
// terminal's default), and the line ends in the default colour.
std::string ToAnsi(std::string_view text);
// The text without its colour tags.
std::string Strip(std::string_view text);

}  // namespace engine::LogColorTags
