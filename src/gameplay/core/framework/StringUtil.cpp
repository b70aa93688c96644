/*
 * Cuts text into owned string copies in one left-to-right scan.
 */
#include "gameplay/core/framework/StringUtil.h"

namespace Utilities {

std::vector<std::string> StringUtil::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would match at start forever, so the loop would never advance.
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The tail is added even when empty: "a," gives "a" and "", and empty text gives one
            // empty piece.
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace Utilities
