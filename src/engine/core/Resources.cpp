/*
 * Reads text resources by checked name from a root folder, which is looked up again on each load,
 * so SetRoot() and Paths::SetAssets() take effect at once.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Paths.h"

namespace engine {
namespace {
// Empty means no override, so SetRoot("") restores the default folder.
std::string& RootOverride() {
    static std::string dir;
    return dir;
}
}  // namespace

// Dots are refused altogether, so a name carries no extension: "maps/level1" passes, "config.json"
// does not.
bool Resources::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}

void Resources::SetRoot(std::string dir) { RootOverride() = std::move(dir); }

std::string Resources::root() { return RootOverride().empty() ? Paths::Asset("resources") : RootOverride(); }

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (!IsValidName(name)) throw std::invalid_argument("invalid resource name: \"" + name + "\"");
    // With both files present the .json one wins; a file that cannot be opened counts as absent.
    for (const char* ext : {".json", ".txt"}) {
        std::ifstream in(root() + "/" + name + ext, std::ios::binary);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
