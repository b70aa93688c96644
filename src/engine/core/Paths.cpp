/*
 * Resolves the assets folder once, at first use, and keeps it in a static string that SetAssets()
 * can replace afterwards. The data folder is worked out from the environment again on each call.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string& AssetsDir() {
    // The lambda runs only on the first call, so a later change of HS_ASSETS_DIR has no effect.
    static std::string dir = [] {
        namespace fs = std::filesystem;
        if (const char* env = std::getenv("HS_ASSETS_DIR"); env && *env) return std::string(env);
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // Requiring settings.json keeps an unrelated "assets" folder from being picked.
        if (!ec && fs::exists(exe.parent_path() / "assets" / "settings.json")) return (exe.parent_path() / "assets").string();
        return std::string(HS_DEFAULT_ASSETS_DIR);
    }();
    return dir;
}
}  // namespace

const std::string& Paths::Assets() { return AssetsDir(); }
void Paths::SetAssets(std::string dir) { AssetsDir() = std::move(dir); }

std::string Paths::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hideandseek";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hideandseek";
    return "hideandseek-data";
}

}  // namespace engine
