#pragma once
// The content of one level file (assets/levels/<Name>.json), as read from disk. Ground
// points are (x, z) on the floor at y = 0; angles are yaw in degrees about the up axis
// (0 faces +z, 90 faces +x).

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace app::level {

struct RoomDef {
    std::string name;
    glm::vec2 min{0.0f}, max{0.0f};  // floor rectangle, x and z
    engine::Color color{1, 1, 1, 1};
};

// A straight wall between two floor points; the box is `thickness` wide and covers both ends.
struct WallDef {
    glm::vec2 from{0.0f}, to{0.0f};
    float thickness = 0.3f;
    float height = 2.5f;
};

// A swinging door: the panel hangs on `hinge` and, at rest, runs `width` along the door
// object's right-hand axis, which is +x for yaw 0 and -z for yaw 90.
struct DoorDef {
    glm::vec2 hinge{0.0f};
    float width = 2.0f;
    float yaw = 0.0f;
    float height = 2.2f;
    float angleOffset = 60.0f;  // degrees the panel turns towards the pusher's side
    float lerpFactor = 6.0f;    // radians per second of the swing-back oscillation
    float speedFading = 0.97f;  // amplitude factor per physics step
};

struct PuddleDef {
    glm::vec2 center{0.0f};
    glm::vec2 size{2.0f, 2.0f};
};

struct CoinDef {
    glm::vec2 position{0.0f};
    int value = 1;
};

struct PickupDef {
    std::string tag;   // "AdSpeed", "AdShield", "AdBoots", "AdSeeAll"
    std::string list;  // "AdSpeeds", "adsHiderPower", "adsSeekerPower"
    glm::vec2 position{0.0f};
};

// What the seeker sees when its spawn does not say: the game's own vision sizes.
inline constexpr glm::vec2 kDefaultCone{2.5f, 4.5f};  // half width of the far edge, depth
inline constexpr float kDefaultCircle = 1.8f;         // radius

struct SpawnDef {
    glm::vec2 position{0.0f};
    float yaw = 0.0f;
    // The seeker's vision areas, authored on its spawn ("vision": {"cone": [w, d], "circle": r,
    // "seekCone": [w, d]}): the cone of the AI seeker that hunts the player, and the player's
    // own when the player seeks (the same cone unless `seekCone` says).
    bool hasVision = false;
    glm::vec2 cone = kDefaultCone;
    float circle = kDefaultCircle;
    bool hasSeekCone = false;
    glm::vec2 seekCone = kDefaultCone;
};

enum class DecorKind { Furniture, Plant, Rug };

struct DecorDef {
    DecorKind kind = DecorKind::Furniture;
    glm::vec2 center{0.0f};
    glm::vec3 size{1.0f};  // x, height, z
    float yaw = 0.0f;
    engine::Color color{0.6f, 0.45f, 0.3f, 1};
};

struct LevelColors {
    engine::Color floor{0.93f, 0.88f, 0.78f, 1};
    engine::Color wall{0.97f, 0.97f, 0.95f, 1};
    engine::Color door{0.78f, 0.52f, 0.32f, 1};
    engine::Color puddle{0.35f, 0.65f, 0.95f, 0.75f};
    engine::Color coin{1.0f, 0.82f, 0.15f, 1};
    // The garden round the house: lawn, the paved path along the outer walls, the fence.
    engine::Color grass{0.55f, 0.78f, 0.42f, 1};
    engine::Color pavement{0.78f, 0.76f, 0.72f, 1};
    engine::Color fence{0.96f, 0.93f, 0.86f, 1};
};

struct LevelData {
    std::string name;
    std::string file;  // where it was read from, for messages
    float duration = 75.0f;
    glm::vec2 floorSize{40.0f, 40.0f};
    LevelColors colors;
    std::vector<RoomDef> rooms;
    std::vector<WallDef> walls;
    std::vector<DoorDef> doors;
    std::vector<PuddleDef> puddles;
    std::vector<CoinDef> coins;
    std::vector<PickupDef> pickups;
    std::vector<SpawnDef> spawns;
    std::vector<DecorDef> decorations;
};

// The world-space box of a wall: centre, half extents and yaw.
struct WallBox {
    glm::vec3 center;
    glm::vec3 halfExtents;
    float yaw;
};
WallBox ToBox(const WallDef& wall);

}  // namespace app::level
