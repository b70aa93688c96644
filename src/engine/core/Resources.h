#pragma once
// Text assets by name from assets/resources/ ("config" reads config.json). Names are checked:
// letters, digits, '_', '-', '/' only, no "..", so a name can never leave the folder.

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class Resources {
public:
    // The text of the asset, or nullopt when there is none. Throws std::invalid_argument for a
    // name that is not a valid asset name.
    static std::optional<std::string> LoadText(const std::string& name);
    static bool IsValidName(const std::string& name);
    // The folder names resolve in (default: <assets>/resources).
    static void SetRoot(std::string dir);
    static std::string root();
};

}  // namespace engine
