#pragma once
// Content checks of a parsed level: what the game needs to run it (2 to 6 characters, a speed
// pickup, known tags), what keeps it fair (spawns apart, on the mesh, every coin and pickup
// reachable from the seeker's spawn, the player's hider out of the seeker's sight, cone rays
// close enough to catch a hider) and the camera's limit (everything within 50 of the
// origin). The navigation checks need the level's mesh.

#include <vector>

#include "app/level/LevelData.h"
#include "app/level/LevelFile.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
class NavMeshData;
}

namespace app::level {

inline constexpr float kLevelRadius = 50.0f;
inline constexpr int kMinCharacters = 2;
inline constexpr int kMaxCharacters = 6;

// Floor, walls and solid decorations; doors are left out (characters push through them).
engine::NavMeshSource BuildNavSource(const LevelData& level);

// Every point lies on the floor (walls, rooms and furniture may reach kExtentMargin past its
// edge), every size fits the floor and nothing stands taller than kMaxHeight. Checked before
// anything is built: the navigation build's cost grows with the extent.
inline constexpr float kExtentMargin = 1.0f;
inline constexpr float kMaxHeight = 20.0f;
std::vector<LevelIssue> ValidateExtent(const LevelData& level);

// Checks that need no mesh.
std::vector<LevelIssue> ValidateContent(const LevelData& level, const engine::NavMeshBuildSettings& nav);
// Checks against the level's own mesh.
std::vector<LevelIssue> ValidateNavigation(const LevelData& level, const engine::NavMeshData& mesh);

// Index of the spawn nearest the world origin (the seeker's), -1 without spawns.
int SeekerSpawn(const LevelData& level);
// Index of the spawn of the player's hider in hide mode (the second character once the seeker
// is first), -1 with fewer than two spawns.
int PlayerSpawn(const LevelData& level);

}  // namespace app::level
