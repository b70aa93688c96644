/*
 * Finds colour tags in a log line and replaces them with ANSI escapes or drops them. Walk does the
 * scanning for both ToAnsi and Strip, which differ only in the callbacks they pass; OpenTag
 * decides what counts as a well-formed opening tag.
 */
#include "engine/core/LogColorTags.h"

#include <array>
#include <cstdio>
#include <vector>

namespace engine::LogColorTags {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<color=#rrggbb>" or "<color=#rrggbbaa>" (quotes allowed) at the start of `s`: its length and
// colour, or 0.
std::size_t OpenTag(std::string_view s, std::array<int, 3>& rgb) {
    if (s.substr(0, kOpen.size()) != kOpen) return 0;
    const std::size_t end = s.find('>');
    if (end == std::string_view::npos) return 0;
    std::string_view value = s.substr(kOpen.size(), end - kOpen.size());
    // Removes one pair of matching quotes, single or double.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The length includes the '#': 7 for rrggbb, 9 with alpha.
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return 0;
    for (int i = 0; i < 3; ++i) {
        const int hi = Hex(value[1 + 2 * i]), lo = Hex(value[2 + 2 * i]);
        if (hi < 0 || lo < 0) return 0;
        // "#ff8000" gives 255, 128, 0.
        rgb[static_cast<std::size_t>(i)] = hi * 16 + lo;
    }
    // Alpha must be valid hex but is otherwise dropped, as the escape has no place for it.
    if (value.size() == 9 && (Hex(value[7]) < 0 || Hex(value[8]) < 0)) return 0;
    return end + 1;
}

void AppendColour(std::string& out, const std::array<int, 3>& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm", c[0], c[1], c[2]);
    out += buf;
}

// Copies text while handing each tag to a callback, which may append to the output. A '<' that
// starts no valid tag is copied as one character and scanning resumes right after it, so in
// "<<color=#ff0000>" the second '<' still opens a tag.
template <class OnOpen, class OnClose>
std::string Walk(std::string_view text, OnOpen onOpen, OnClose onClose) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::array<int, 3> rgb{};
            if (const std::size_t n = OpenTag(text.substr(i), rgb)) {
                onOpen(out, rgb);
                i += n;
                continue;
            }
            if (text.substr(i, kClose.size()) == kClose) {
                onClose(out);
                i += kClose.size();
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

bool Has(std::string_view text) {
    // Keeps looking past a malformed opening tag, since a valid one may follow.
    for (std::size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
        std::array<int, 3> rgb{};
        if (OpenTag(text.substr(at), rgb)) return true;
    }
    return text.find(kClose) != std::string_view::npos;
}

std::string ToAnsi(std::string_view text) {
    // Holds the open colours, innermost last: closing blue inside red pops blue and emits red
    // again.
    std::vector<std::array<int, 3>> stack;
    std::string out = Walk(
        text,
        [&stack](std::string& o, const std::array<int, 3>& rgb) {
            stack.push_back(rgb);
            AppendColour(o, rgb);
        },
        [&stack](std::string& o) {
            // A closing tag with nothing open is tolerated and just selects the default colour.
            if (!stack.empty()) stack.pop_back();
            if (stack.empty()) {
                o += "\x1b[39m";
            } else {
                AppendColour(o, stack.back());
            }
        });
    // Resets after unclosed tags, so the colour doesn't run into later terminal output.
    if (!stack.empty()) out += "\x1b[39m";
    return out;
}

std::string Strip(std::string_view text) {
    return Walk(text, [](std::string&, const std::array<int, 3>&) {}, [](std::string&) {});
}

}  // namespace engine::LogColorTags
