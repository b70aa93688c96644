/*
 * Turns the file names of a level folder into an ordered, gap-free list of level names, and keeps
 * one such list for the whole process. Scan reads and checks without touching that list. Set or
 * the first call of Names fills it, and Count and BuildList read it through Names.
 */
#include "gameplay/core/framework/LevelList.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/core/Paths.h"
#include "gameplay/core/framework/SceneNames.h"

namespace LevelList {
namespace {

// The optional tells "not set yet" from "set to an empty list", so Set with no names does not lead
// to a folder read later.
std::optional<std::vector<std::string>>& Current() {
    static std::optional<std::vector<std::string>> names;
    return names;
}

// N of "LevelN.json" (no sign, no leading zero), 0 for any other name.
int NumberOf(const std::string& file) {
    const std::string prefix = SceneNames::LevelPrefix, suffix = ".json";
    // The size test demands at least one character between prefix and suffix, which makes reading
    // *first below valid.
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const char* first = file.data() + prefix.size();
    const char* last = file.data() + file.size() - suffix.size();
    int n = 0;
    const auto [ptr, ec] = std::from_chars(first, last, n);
    // "Level2a.json" fails because parsing stops before last, and "Level01.json" fails on its
    // zero, so no two accepted names share a number.
    if (ec != std::errc{} || ptr != last || *first == '0' || n < 1) return 0;
    return n;
}

}  // namespace

Found Scan(const std::string& folder) {
    Found found;
    // Keyed by number because directory order is unspecified and text order would put Level10
    // before Level2.
    std::map<int, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (const int n = NumberOf(entry.path().filename().string()); n > 0) files[n] = entry.path().filename().string();
    if (ec) {
        found.error = "cannot read the level folder " + folder + ": " + ec.message();
        return found;
    }
    for (const auto& [n, file] : files) {
        // The next expected number is the names so far plus one: with files 1, 2 and 4, file 4
        // meets 3 and the list stays at two names.
        if (n != static_cast<int>(found.names.size()) + 1) {
            found.error = file + " has no " + Name(static_cast<int>(found.names.size()) + 1) + ".json before it (in " +
                          folder + "): the levels are numbered from 1 without gaps";
            break;
        }
        found.names.push_back(Name(n));
    }
    return found;
}

void Set(std::vector<std::string> names) { Current() = std::move(names); }

const std::vector<std::string>& Names() {
    if (!Current()) Current() = Scan(engine::Paths::Asset("levels")).names;
    return *Current();
}

int Count() { return static_cast<int>(Names().size()); }

std::string Name(int n) { return SceneNames::LevelPrefix + std::to_string(n); }

std::vector<std::string> BuildList() {
    std::vector<std::string> list = {SceneNames::Startup, SceneNames::Home, SceneNames::Gameplay};
    list.insert(list.end(), Names().begin(), Names().end());
    return list;
}

}  // namespace LevelList
