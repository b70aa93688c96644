/*
 * Judges a parsed level and gathers the boxes its navigation mesh is built from. Each validator
 * returns a list of issues, empty when the level passes, and collects as many as it can instead of
 * stopping at the first. The extent check needs only the level and is repeated as the first part
 * of the content check; the navigation check comes last, since it needs the finished mesh. All of
 * them rely on the same rule for who the seeker is, the spawn nearest the origin. Ground positions
 * are 2D, with y standing for world z.
 */
#include "app/level/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/nav/NavMeshData.h"

namespace app::level {

namespace {

// Names an element the way issues refer to it: At("spawns", 2) gives "spawns[2]".
std::string At(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// Formats up to three numbers. A format may use fewer, as printf ignores surplus arguments, but
// each conversion must expect a double. Text beyond 159 characters is cut off.
std::string Fmt(const char* format, double a, double b = 0.0, double c = 0.0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// Tags and list names are matched exactly, including case. Note the near twins: "AdSpeed" is a
// tag, "AdSpeeds" a list.
bool KnownTag(const std::string& t) { return t == "AdSpeed" || t == "AdShield" || t == "AdBoots" || t == "AdSeeAll"; }
bool KnownList(const std::string& l) { return l == "AdSpeeds" || l == "adsHiderPower" || l == "adsSeekerPower"; }

// The floor is centred on the origin, so half its size bounds each axis. A point exactly on the
// edge counts as on the floor.
bool OnFloor(const LevelData& L, glm::vec2 p) {
    return std::abs(p.x) <= L.floorSize.x * 0.5f && std::abs(p.y) <= L.floorSize.y * 0.5f;
}

glm::quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Projects p onto the line and clamps the result to the segment. For p (3, 4) and a segment from
// (0, 0) to (2, 0), t is 6 / 4 = 1.5, clamped to 1, so the distance is measured from (2, 0): about
// 4.12. A segment of almost no length would divide by nearly zero, so it is treated as the point
// a.
float ToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Ground distance from `p` to the seeker's drawn view cone (0 inside it): the triangle from
// the seeker's feet to the far edge, `cone.y` ahead and `cone.x` to either side of it.
float ToCone(const SpawnDef& seeker, glm::vec2 p) {
    // Yaw 0 looks along +z and yaw 90 along +x. The point is turned into the seeker's own frame,
    // sideways and ahead, so the triangle's corners need no rotation.
    const float yaw = glm::radians(seeker.yaw);
    const glm::vec2 forward{std::sin(yaw), std::cos(yaw)}, right{std::cos(yaw), -std::sin(yaw)};
    const glm::vec2 q = p - seeker.position;
    const float along = glm::dot(q, forward), side = glm::dot(q, right);
    // The allowed sideways offset grows evenly from 0 at the feet to cone.x at the far edge. With
    // a cone of (3, 6), a point 4 ahead may be 2 to the side. One that is 3 to the side lies
    // outside, and its nearest edge is about 0.89 away.
    if (along >= 0.0f && along <= seeker.cone.y && std::abs(side) <= seeker.cone.x * along / seeker.cone.y)
        return 0.0f;
    const glm::vec2 apex{0.0f}, left{-seeker.cone.x, seeker.cone.y}, farRight{seeker.cone.x, seeker.cone.y};
    const glm::vec2 local{side, along};
    return std::min({ToSegment(local, apex, left), ToSegment(local, apex, farRight), ToSegment(local, left, farRight)});
}

}  // namespace

// Gives the index as listed in the file, before the swap. If the seeker is at 1, spawn 0 moves
// into second place and is the answer. If the seeker is at 0 or at 2 and beyond, spawn 1 keeps
// second place.
int PlayerSpawn(const LevelData& L) {
    const int s = SeekerSpawn(L);
    if (s < 0 || L.spawns.size() < 2) return -1;
    return s == 1 ? 0 : 1;  // the seeker swaps places with the first character
}

// The mesh that ValidateNavigation tests should come from this source, or spawns and coins are
// judged against other obstacles than the level has.
engine::NavMeshSource BuildNavSource(const LevelData& L) {
    engine::NavMeshSource src;
    src.AddFloor({0, 0, 0}, L.floorSize.x, L.floorSize.y);
    for (const WallDef& w : L.walls) {
        const WallBox b = ToBox(w);
        src.AddObstacleBox(b.center, b.halfExtents, YawRotation(b.yaw));
    }
    for (const DecorDef& d : L.decorations) {
        // Rugs are walked over, so they must not cut holes in the mesh.
        if (d.kind == DecorKind::Rug) continue;
        // Sizes are full lengths while the box wants half extents. Half the height as the centre's
        // y stands the box on the floor.
        src.AddObstacleBox({d.center.x, d.size.y * 0.5f, d.center.y}, d.size * 0.5f, YawRotation(d.yaw));
    }
    return src;
}

// Compares squared distances, which gives the same order without a root. The strict comparison
// lets the lower index win a tie; ValidateContent reports spawns that come that close.
int SeekerSpawn(const LevelData& L) {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < L.spawns.size(); ++i) {
        const float d = glm::dot(L.spawns[i].position, L.spawns[i].position);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<LevelIssue> ValidateExtent(const LevelData& L) {
    std::vector<LevelIssue> out;
    auto issue = [&out](std::string element, std::string message) { out.push_back({std::move(element), std::move(message)}); };
    // The camera never leaves a sphere of radius 50 around the origin.
    const float corner = glm::length(L.floorSize * 0.5f);
    // A 60 by 80 floor has its corners at exactly 50 and passes.
    if (corner > kLevelRadius) {
        issue("floor.size", Fmt("the floor's corners lie %.1f from the origin; a level must fit within %.0f", corner,
                                kLevelRadius));
        return out;  // every other bound below is the floor's
    }
    const glm::vec2 half = L.floorSize * 0.5f;
    // With a margin of 1, a floor 20 wide accepts x from -11 to 11.
    auto near = [&](glm::vec2 p) { return std::abs(p.x) <= half.x + kExtentMargin && std::abs(p.y) <= half.y + kExtentMargin; };
    auto where = [](glm::vec2 p) { return Fmt(" (at %.1f, %.1f)", p.x, p.y); };
    for (std::size_t i = 0; i < L.walls.size(); ++i)
        for (glm::vec2 p : {L.walls[i].from, L.walls[i].to})
            if (!near(p)) {
                // One issue per wall is enough, even when both of its ends lie outside.
                issue(At("walls", i), "reaches beyond the floor" + where(p));
                break;
            }
    for (std::size_t i = 0; i < L.rooms.size(); ++i)
        if (!near(L.rooms[i].min) || !near(L.rooms[i].max)) issue(At("rooms", i), "reaches beyond the floor");
    // Only the size is tested here; ValidateContent tests where the centre lies.
    for (std::size_t i = 0; i < L.puddles.size(); ++i)
        if (L.puddles[i].size.x > L.floorSize.x || L.puddles[i].size.y > L.floorSize.y)
            issue(At("puddles", i) + ".size", "larger than the floor");
    // Only the centre is held to the margin. The size is compared along the item's own axes,
    // without its yaw, and size.y is the height.
    for (std::size_t i = 0; i < L.decorations.size(); ++i) {
        const DecorDef& d = L.decorations[i];
        if (!near(d.center)) issue(At("decorations", i), "outside the floor" + where(d.center));
        if (d.size.x > L.floorSize.x || d.size.z > L.floorSize.y || d.size.y > kMaxHeight)
            issue(At("decorations", i) + ".size", Fmt("larger than the floor or taller than %.0f", kMaxHeight));
    }
    return out;
}

// Goes on even when the extent check found problems, so the author of a level sees them together.
std::vector<LevelIssue> ValidateContent(const LevelData& L, const engine::NavMeshBuildSettings& nav) {
    std::vector<LevelIssue> out = ValidateExtent(L);
    auto issue = [&out](std::string element, std::string message) { out.push_back({std::move(element), std::move(message)}); };

    const int n = static_cast<int>(L.spawns.size());
    if (n < kMinCharacters || n > kMaxCharacters)
        issue("spawns", std::to_string(n) + " characters; a level holds " + std::to_string(kMinCharacters) + " to " +
                            std::to_string(kMaxCharacters));
    // Two bodies side by side plus a gap of 0.1: an agent radius of 0.5 asks for 1.1 between
    // centres.
    const float minApart = 2.0f * nav.agentRadius + 0.1f;
    for (std::size_t i = 0; i < L.spawns.size(); ++i) {
        if (!OnFloor(L, L.spawns[i].position)) issue(At("spawns", i), "outside the floor");
        // Starting at i + 1 visits each pair once and blames the later spawn.
        for (std::size_t j = i + 1; j < L.spawns.size(); ++j) {
            const float d = glm::length(L.spawns[i].position - L.spawns[j].position);
            if (d < minApart)
                issue(At("spawns", j), "overlaps " + At("spawns", i) + Fmt(" (%.2f apart, characters need %.2f)", d, minApart));
        }
    }
    // The seeker is the character nearest the origin: that must not be a coin toss.
    if (const int s = SeekerSpawn(L); s >= 0)
        for (std::size_t i = 0; i < L.spawns.size(); ++i) {
            if (static_cast<int>(i) == s) continue;
            const float ds = glm::length(L.spawns[static_cast<std::size_t>(s)].position);
            // With the seeker 1.0 from the origin, another spawn at 1.2 is refused and one at 1.3
            // passes.
            if (std::abs(glm::length(L.spawns[i].position) - ds) < 0.25f)
                issue(At("spawns", i), "as near the origin as " + At("spawns", static_cast<std::size_t>(s)) +
                                           "; the seeker's spawn must be clearly the nearest");
        }

    // The seeker's sight, and a hide start out of it: the player's hider must not be caught
    // where it stands the moment the hunt begins.
    for (std::size_t i = 0; i < L.spawns.size(); ++i) {
        const SpawnDef& sp = L.spawns[i];
        if (!sp.hasVision) continue;
        if (static_cast<int>(i) != SeekerSpawn(L))
            issue(At("spawns", i) + ".vision", "only the seeker's spawn (the one nearest the origin) sees");
        // Ray spacing is taken as a quarter of the half width, eight gaps across the whole far
        // edge. With an agent radius of 0.5, a half width of 4 leaves gaps of 1.0, as wide as a
        // hider, and is refused; 3.9 leaves 0.975 and passes. Both cones must meet this.
        for (auto [key, cone] : {std::pair{".vision.cone", sp.cone}, std::pair{".vision.seekCone", sp.seekCone}})
            if (0.25f * cone.x >= 2.0f * nav.agentRadius)
                issue(At("spawns", i) + key,
                      Fmt("half width %.2f spaces the far edge's rays %.2f apart; a hider (%.2f across) slips between them",
                          cone.x, 0.25 * cone.x, 2.0 * nav.agentRadius));
    }
    if (const int s = SeekerSpawn(L), p = PlayerSpawn(L); s >= 0 && p >= 0) {
        const SpawnDef& seeker = L.spawns[static_cast<std::size_t>(s)];
        const glm::vec2 at = L.spawns[static_cast<std::size_t>(p)].position;
        // The agent radius is added to both limits because touching the cone or circle with the
        // body already counts, not just the centre being inside.
        if (ToCone(seeker, at) <= nav.agentRadius || glm::length(at - seeker.position) <= seeker.circle + nav.agentRadius)
            issue(At("spawns", static_cast<std::size_t>(p)),
                  "the player's hider starts in the seeker's sight (" + At("spawns", static_cast<std::size_t>(s)) +
                      "'s cone or circle): start it behind or beside the seeker");
    }

    int speeds = 0;
    for (std::size_t i = 0; i < L.pickups.size(); ++i) {
        const PickupDef& p = L.pickups[i];
        const std::string e = At("pickups", i);
        if (!KnownTag(p.tag))
            issue(e + ".tag", "unknown tag \"" + p.tag + "\" (AdSpeed, AdShield, AdBoots or AdSeeAll)");
        if (!KnownList(p.list))
            issue(e + ".list", "unknown list \"" + p.list + "\" (AdSpeeds, adsHiderPower or adsSeekerPower)");
        // The two pairing checks run only when both names are known, so a misspelt tag or list is
        // not also reported as a wrong pairing.
        if (p.list == "AdSpeeds" && KnownTag(p.tag) && p.tag != "AdSpeed")
            issue(e, "only \"AdSpeed\" pickups belong to AdSpeeds, found \"" + p.tag + "\"");
        if (p.tag == "AdSpeed" && KnownList(p.list) && p.list != "AdSpeeds")
            issue(e, "a speed pickup belongs to AdSpeeds, found \"" + p.list + "\"");
        // Counts only correctly paired entries, so a speed pickup in the wrong list does not
        // satisfy the minimum below.
        if (p.list == "AdSpeeds" && p.tag == "AdSpeed") ++speeds;
        if (!OnFloor(L, p.position)) issue(e, "outside the floor");
    }
    if (speeds == 0) issue("pickups", "no speed pickup: the list AdSpeeds needs at least one \"AdSpeed\"");

    for (std::size_t i = 0; i < L.coins.size(); ++i)
        if (!OnFloor(L, L.coins[i].position)) issue(At("coins", i), "outside the floor");
    for (std::size_t i = 0; i < L.puddles.size(); ++i)
        if (!OnFloor(L, L.puddles[i].center)) issue(At("puddles", i), "outside the floor");
    // A door is judged by its hinge alone; the leaf may swing past the edge.
    for (std::size_t i = 0; i < L.doors.size(); ++i)
        if (!OnFloor(L, L.doors[i].hinge)) issue(At("doors", i), "outside the floor");
    return out;
}

std::vector<LevelIssue> ValidateNavigation(const LevelData& L, const engine::NavMeshData& mesh) {
    std::vector<LevelIssue> out;
    // A character stands on the mesh when its centre is on it; a pick-up is reachable when a
    // character can get its body within the pick-up radius of the item.
    constexpr float kOnMesh = 0.35f;
    // Coins and pickups get this wider limit because a character need not stand on them, while
    // spawns are held to kOnMesh.
    constexpr float kReach = 1.2f;
    for (std::size_t i = 0; i < L.spawns.size(); ++i) {
        engine::NavMeshHit hit;
        const glm::vec3 p(L.spawns[i].position.x, 0, L.spawns[i].position.y);
        // The hit is measured again on the ground plane, so a difference in height between mesh
        // and floor does not count here.
        if (!mesh.SamplePosition(p, hit, kOnMesh) || glm::length(glm::vec2(hit.position.x - p.x, hit.position.z - p.z)) > kOnMesh)
            out.push_back({At("spawns", i), Fmt("off the navigation mesh at (%.1f, %.1f): inside a wall or furniture?", p.x, p.z)});
    }
    const int s = SeekerSpawn(L);
    // Without spawns there is no starting point for a path, and the empty list has nothing else to
    // report.
    if (s < 0) return out;
    const glm::vec3 from(L.spawns[static_cast<std::size_t>(s)].position.x, 0, L.spawns[static_cast<std::size_t>(s)].position.y);
    // A complete path is not enough: its last corner must also lie within `reach` of the target on
    // the ground. A coin whose path ends 1.0 away passes with kReach, one at 1.3 does not.
    auto reachable = [&](glm::vec2 where, float reach) {
        engine::NavMeshPath path;
        const glm::vec3 to(where.x, 0, where.y);
        if (!mesh.CalculatePath(from, to, path) || path.status != engine::NavMeshPathStatus::PathComplete ||
            path.corners.empty())
            return false;
        const glm::vec3 end = path.corners.back();
        return glm::length(glm::vec2(end.x - to.x, end.z - to.z)) <= reach;
    };
    for (std::size_t i = 0; i < L.spawns.size(); ++i)
        if (static_cast<int>(i) != s && !reachable(L.spawns[i].position, kOnMesh))
            out.push_back({At("spawns", i), "unreachable from the seeker's spawn"});
    for (std::size_t i = 0; i < L.coins.size(); ++i)
        if (!reachable(L.coins[i].position, kReach))
            out.push_back({At("coins", i), Fmt("unreachable from the seeker's spawn (at %.1f, %.1f)", L.coins[i].position.x,
                                               L.coins[i].position.y)});
    for (std::size_t i = 0; i < L.pickups.size(); ++i)
        if (!reachable(L.pickups[i].position, kReach))
            out.push_back({At("pickups", i), Fmt("unreachable from the seeker's spawn (at %.1f, %.1f)",
                                                 L.pickups[i].position.x, L.pickups[i].position.y)});
    return out;
}

}  // namespace app::level
