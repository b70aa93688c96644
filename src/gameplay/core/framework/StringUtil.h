#pragma once
// Text helpers shared by the gameplay.

#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

class StringUtil {
public:
    // Splits at every occurrence of `separator`, keeping empty pieces ("a,,b" -> "a", "", "b").
    // An empty separator leaves the text whole.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator);
};

}  // namespace Utilities
