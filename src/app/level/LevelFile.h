#pragma once
// Reading level files. Every problem is reported with the file, the element and what is
// wrong ("Level2.json: coins[3].value: expected a whole number of at least 1"); a file with
// any problem yields no level.

#include <optional>
#include <string>
#include <vector>

#include "app/level/LevelData.h"

namespace app::level {

// No coordinate or size in a level file may pass this, whatever its floor; the floor's own
// extent bounds everything more tightly once the file is read.
inline constexpr float kCoordinateCeiling = 1000.0f;

struct LevelIssue {
    std::string element;  // "walls[2].from", "spawns", "" for the whole file
    std::string message;
    bool operator==(const LevelIssue&) const = default;
};

// "file: element: message".
std::string FormatIssue(const std::string& file, const LevelIssue& issue);

struct LevelParseResult {
    std::optional<LevelData> level;
    std::vector<LevelIssue> issues;
};

// Parses the text of a level file; `file` names it in messages and in LevelData::file.
LevelParseResult ParseLevel(const std::string& text, const std::string& file);
// Reads and parses a file from disk.
LevelParseResult LoadLevelFile(const std::string& path);
// assets/levels/<name>.json.
std::string LevelPath(const std::string& name);

}  // namespace app::level
