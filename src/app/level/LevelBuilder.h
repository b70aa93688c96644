#pragma once
// Turns a level file into scene objects. Every element is made by a prefab factory
// ("Level/Wall", "Level/Door", "Level/Puddle", "Level/Coin", "Level/Pickup", "Level/Character");
// the defaults here give the bare object (collider, navigation agent, a simple look) and the
// game registers its own factories to add its components. Factories are called under the
// level's root while it is still inactive: the loader then places each object, sizes its
// collider and attaches the element's authored data (DoorSetup, CoinSetup, ...), so the
// game's components read complete data when they wake as the root is activated.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level/LevelData.h"
#include "app/level/LevelFile.h"
#include "engine/core/Component.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"

namespace engine {
class GameObject;
class NavMeshData;
}  // namespace engine

namespace app::level {

inline constexpr const char* kWallPrefab = "Level/Wall";
inline constexpr const char* kDoorPrefab = "Level/Door";
inline constexpr const char* kPuddlePrefab = "Level/Puddle";
inline constexpr const char* kCoinPrefab = "Level/Coin";
inline constexpr const char* kPickupPrefab = "Level/Pickup";
inline constexpr const char* kCharacterPrefab = "Level/Character";

// Authored data, on the root: the whole level as read (duration, pickup lists, ...).
class LevelInfo : public engine::Component {
public:
    LevelData data;
    int navPolygons = 0;
};
class DoorSetup : public engine::Component {
public:
    DoorDef def;
};
class CoinSetup : public engine::Component {
public:
    int value = 1;
};
class PickupSetup : public engine::Component {
public:
    std::string tag;
    std::string list;  // "AdSpeeds", "adsHiderPower" or "adsSeekerPower"
};
class SpawnPoint : public engine::Component {
public:
    int index = 0;       // order in the file
    bool seeker = false; // nearest the origin
    glm::vec2 cone = kDefaultCone;  // its vision areas, as the AI seeker
    float circle = kDefaultCircle;
    glm::vec2 seekCone = kDefaultCone;  // its cone when the player seeks with it
};

// Registers the default factories for every prefab name the game has not registered.
void RegisterLevelPrefabs();

// Called with the level's root (still inactive, every element in place) before it wakes;
// the game uses it to add its level component to the root.
using LevelRootHook = std::function<void(engine::GameObject& root, const LevelData& level)>;
void SetLevelRootHook(LevelRootHook hook);

// A level that passed every check, with its navigation mesh ready to be put in use.
struct CheckedLevel {
    std::optional<LevelData> level;
    std::unique_ptr<engine::NavMeshData> mesh;
    std::vector<LevelIssue> issues;
    std::string file;
};
// Parses, builds the mesh and validates; a level with any issue has no data.
CheckedLevel CheckLevel(const LevelParseResult& parsed, const std::string& file);
CheckedLevel CheckLevelFile(const std::string& path);
// As CheckLevelFile, once per file and build settings in a run: a later call for the same
// bytes gets a copy of the first result, its mesh a copy of the first build.
CheckedLevel CheckLevelFileOnce(const std::string& path);

// Builds the level's objects into the scene being built (or the active scene) and puts its
// mesh in use; returns the root, the first object created.
engine::GameObject* BuildLevel(CheckedLevel level);

// Builders for the level scenes "Level1".."LevelN" from assets/levels/. A broken level is refused:
// its issues are logged and the scene stays empty.
void RegisterLevelScenes();
// The scene `name` built from the level file at `path` (the lab's --level-file), in place of
// whatever was registered under that name.
void RegisterLevelScene(const std::string& name, const std::string& path);
inline const std::vector<std::string>& LevelNames() { return LevelList::Names(); }

}  // namespace app::level
