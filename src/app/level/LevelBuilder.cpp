/*
 * Turns a level file into a tree of game objects under one root, but only once its content and its
 * navigation mesh have passed the checks. A scene builder set up by RegisterLevelScene asks
 * CheckLevelFileOnce for the result, which comes from a cache while the file's bytes and the build
 * settings stay the same, and hands it to BuildLevel. BuildLevel keeps the root inactive while the
 * element builders fill it from the level data, runs the root hook, then wakes everything at once.
 * Walls, doors, puddles, coins, pickups and characters come from named prefabs that a game may
 * register first; the builders then size and colour them, finding visual parts by child name.
 */
#include "app/level/LevelBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "app/level/LevelScenery.h"
#include "app/level/LevelValidator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace app::level {

using engine::GameObject;
using engine::Transform;

namespace {

constexpr float kDoorThickness = 0.12f;  // the door line's collider
// The door's look: a panel thicker than its collider, so a door seen from above along its
// edge is still a bar, not a line, and a dark cap on its top edge that outlines it on any floor.
constexpr float kDoorPanelThickness = 0.28f;
// Wider than the panel by 0.06, so 0.03 of dark cap shows on each side of the door from above.
constexpr float kDoorCapThickness = 0.34f;
constexpr float kDoorCapHeight = 0.08f;
// Multiplies red, green and blue alike: a channel of 0.8 becomes 0.36, and alpha is left alone.
constexpr float kDoorCapShade = 0.45f;  // share of the door colour left in the cap
constexpr float kPuddleHeight = 0.3f;
// Set on the pickup's trigger by BuildPickups, whatever radius the prefab came with.
constexpr float kPickupRadius = 0.8f;
// Height of the coin object itself; the other elements stand at floor level and raise their parts
// instead.
constexpr float kCoinHeight = 0.6f;

// A function-local static, built at first use, so a caller never depends on the order in which
// globals are initialised. The reference serves for setting, clearing and calling the hook.
LevelRootHook& RootHook() {
    static LevelRootHook hook;
    return hook;
}

// The hook is set by a run's scene registration: the next engine starts without it.
HS_CLEAR_AT_STOP([] { RootHook() = nullptr; });

// A positive angle turns local +x towards -z: a door with yaw 90 runs from its hinge along -z.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Lifts a plan position into the world: the second plan coordinate becomes z, and y is the height
// above the floor.
glm::vec3 Ground(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

// Makes a child that is only seen: it gets a mesh and a material but no collider, so whatever must
// block or trigger needs a collider on the element itself. The child is returned so that the
// caller can still change it, as DefaultCoin does to turn its disc.
GameObject* Visual(Transform* parent, const std::string& name, const engine::MeshPtr& mesh, engine::Color color,
                   glm::vec3 localPos, glm::vec3 localScale = glm::vec3(1.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalScale(localScale);
    // Any alpha below 1 selects the transparent material, such as the 0.8 of the default puddle.
    auto mat = color.a < 1.0f ? engine::Material::Transparent(color, true) : engine::Material::Lit(color);
    engine::MeshRenderer::Attach(go, mesh, mat);
    return go;
}

// --- Default factories: the bare objects, sized by the loader -------------------------------

GameObject* DefaultWall(Transform* parent) {
    GameObject* go = GameObject::Create("Wall", parent);
    go->AddComponent<engine::BoxCollider>();  // unit box; the loader scales the object
    engine::MeshRenderer::Attach(go, engine::MeshBuilder::UnitBox(), engine::Material::Lit(engine::Colors::White));
    return go;
}

// BuildDoors looks for the child names "Panel" and "Edge" and overwrites their placeholder
// positions and scales. Renaming one here would leave it at unit size and in its default colour.
GameObject* DefaultDoor(Transform* parent) {
    GameObject* go = GameObject::Create("Door", parent);
    go->AddComponent<engine::BoxCollider>();
    Visual(go->transform(), "Panel", engine::MeshBuilder::UnitBox(), engine::ColorRGB(0xc8855a), {0.5f, 0.5f, 0});
    Visual(go->transform(), "Edge", engine::MeshBuilder::UnitBox(), engine::ColorRGB(0x5a3b28), {0.5f, 1.0f, 0});
    return go;
}

// BuildPuddles finds "Water" by name and sets its scale and colour but not its position, so the
// height of 0.02 given here stays. It keeps the water above the room tints, whose tops lie at
// 0.01.
GameObject* DefaultPuddle(Transform* parent) {
    GameObject* go = GameObject::Create("Puddle", parent);
    go->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    Visual(go->transform(), "Water", engine::MeshBuilder::UnitDisc(), engine::ColorRGB(0x5aa6f2, 0.8f), {0, 0.02f, 0});
    return go;
}

// The quarter turn about x carries the mesh's y axis onto z, which stands the disc on its edge. No
// collider is added here or in BuildCoins.
GameObject* DefaultCoin(Transform* parent) {
    GameObject* go = GameObject::Create("Coin", parent);
    Visual(go->transform(), "Disc", engine::MeshBuilder::Cylinder(0.35f, 0.08f, 20), engine::ColorRGB(0xffd027),
           {0, 0, 0}, {1, 1, 1})
        ->transform()
        ->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return go;
}

// BuildPickups recolours only the child named "Orb", so the base stays white for every tag. The
// trigger's radius and centre are set there too.
GameObject* DefaultPickup(Transform* parent) {
    GameObject* go = GameObject::Create("Pickup", parent);
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    Visual(go->transform(), "Base", engine::MeshBuilder::UnitCylinder(), engine::ColorRGB(0xffffff), {0, 0.05f, 0},
           {1.2f, 0.1f, 1.2f});
    Visual(go->transform(), "Orb", engine::MeshBuilder::UnitSphere(), engine::ColorRGB(0x9b6cff), {0, 0.8f, 0},
           {0.6f, 0.6f, 0.6f});
    return go;
}

// The capsule and the agent have no size yet; BuildCharacters gives both the radius of the
// navigation mesh's agents.
GameObject* DefaultCharacter(Transform* parent) {
    GameObject* go = GameObject::Create("Character", parent);
    go->AddComponent<engine::CapsuleCollider>();
    go->AddComponent<engine::NavMeshAgent>();
    // The level's own look of a character; the game dresses it in a skin.
    engine::CharacterRig::Build(engine::CharacterLook{}, go->transform(), "Body");
    return go;
}

// Any tag not matched above the last line gets the last colour, so a new kind of pickup needs its
// own line here to look different.
engine::Color PickupColor(const std::string& tag) {
    if (tag == "AdSpeed") return engine::ColorRGB(0x3ddc84);
    if (tag == "AdShield") return engine::ColorRGB(0x4aa8ff);
    if (tag == "AdBoots") return engine::ColorRGB(0xb07cff);
    return engine::ColorRGB(0xff5a5a);  // AdSeeAll
}

// A game factory that yields nothing is a content error: the level is refused.
GameObject* Make(const char* prefab, Transform* parent) {
    // The exception leaves BuildLevel with the tree half built and still inactive. The scene
    // builder in RegisterLevelScene catches it and clears the scene; a direct caller of BuildLevel
    // has to do that itself.
    GameObject* go = engine::Prefabs::Instantiate(prefab, parent);
    if (!go) throw std::runtime_error(std::string("prefab ") + prefab + " made no object");
    return go;
}

// The group keeps the root's origin and axes, so the local positions given to its children are
// level coordinates.
GameObject* Group(GameObject* root, const char* name) { return GameObject::Create(name, root->transform()); }

// Reaches the renderers of the whole subtree, so a game's prefab may build "Panel" or "Orb" from
// several meshes. Renderers without a material are skipped.
void SetMaterialColor(GameObject* go, engine::Color color) {
    for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->sharedMaterial()) r->material()->SetColor(color);
}

// --- The level's elements, one group each under the root -----------------------------------

// The floor and the room tints on it.
void BuildFloorAndRooms(GameObject* root, const LevelData& L) {
    // The slab is 0.1 thick and centred at -0.05, which puts its top at exactly y 0, where the
    // elements stand.
    Visual(root->transform(), "Floor", engine::MeshBuilder::UnitBox(), L.colors.floor, {0, -0.05f, 0},
           {L.floorSize.x, 0.1f, L.floorSize.y});
    GameObject* rooms = Group(root, "Rooms");
    for (const RoomDef& r : L.rooms) {
        // A room from (-4, 1) to (2, 5) gives the centre (-1, 3) and the size (6, 4). Its tint is
        // a slab from y 0 to 0.01, just proud of the floor so that the two surfaces don't
        // coincide.
        const glm::vec2 c = (r.min + r.max) * 0.5f, s = r.max - r.min;
        Visual(rooms->transform(), r.name, engine::MeshBuilder::UnitBox(), r.color, {c.x, 0.005f, c.y}, {s.x, 0.01f, s.y});
    }

}

void BuildWalls(GameObject* root, const LevelData& L) {
    GameObject* walls = Group(root, "Walls");
    // One material serves all the walls, so changing it later through one wall's shared material
    // changes them all.
    auto wallMat = engine::Material::Lit(L.colors.wall);
    for (std::size_t i = 0; i < L.walls.size(); ++i) {
        const WallBox b = ToBox(L.walls[i]);
        GameObject* go = Make(kWallPrefab, walls->transform());
        go->SetName("Wall " + std::to_string(i));
        go->transform()->SetLocalPosition(b.center);
        go->transform()->SetLocalRotation(Yaw(b.yaw));
        // Half extents doubled give the scale of a unit box: (2, 1.5, 0.1) becomes a wall 4 long,
        // 3 high and 0.2 thick.
        go->transform()->SetLocalScale(b.halfExtents * 2.0f);
        // The object's scale already carries the wall's size and multiplies the collider's, so any
        // size but 1 would make the collider differ from the wall.
        if (auto* box = go->GetComponent<engine::BoxCollider>()) box->SetSize(glm::vec3(1.0f));
        if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(wallMat);
    }

}

void BuildDoors(GameObject* root, const LevelData& L) {
    GameObject* doors = Group(root, "Doors");
    for (std::size_t i = 0; i < L.doors.size(); ++i) {
        const DoorDef& d = L.doors[i];
        GameObject* go = Make(kDoorPrefab, doors->transform());
        go->SetName("Door " + std::to_string(i));
        // The object's origin is the hinge, not the middle of the door, so turning the object
        // about y swings the door.
        go->transform()->SetLocalPosition(Ground(d.hinge));
        go->transform()->SetLocalRotation(Yaw(d.yaw));
        // The panel runs along local +x from the hinge: its box line is the door line.
        if (auto* box = go->GetComponent<engine::BoxCollider>()) {
            // A door 1.2 wide and 2 high gets its centre at (0.6, 1, 0) and so spans x from 0 to
            // 1.2 and y from 0 to 2.
            box->SetCenter({d.width * 0.5f, d.height * 0.5f, 0});
            box->SetSize({d.width, d.height, kDoorThickness});
        }
        // The named parts are optional: a game's door without them keeps its own look and still
        // gets its collider and its data.
        if (Transform* panel = go->transform()->Find("Panel")) {
            panel->SetLocalPosition({d.width * 0.5f, d.height * 0.5f, 0});
            // Shorter than the collider by 0.04 in all, which leaves a gap of 0.02 at each end.
            panel->SetLocalScale({d.width - 0.04f, d.height, kDoorPanelThickness});
            SetMaterialColor(panel->gameObject(), L.colors.door);
        }
        if (Transform* edge = go->transform()->Find("Edge")) {
            // The cap rests on top of the panel: at a door height of 2 it is centred at 2.04 and
            // reaches from 2 to 2.08, above the collider.
            edge->SetLocalPosition({d.width * 0.5f, d.height + kDoorCapHeight * 0.5f, 0});
            edge->SetLocalScale({d.width - 0.02f, kDoorCapHeight, kDoorCapThickness});
            engine::Color cap = L.colors.door;
            cap.r *= kDoorCapShade;
            cap.g *= kDoorCapShade;
            cap.b *= kDoorCapShade;
            SetMaterialColor(edge->gameObject(), cap);
        }
        go->AddComponent<DoorSetup>()->def = d;
    }

}

void BuildPuddles(GameObject* root, const LevelData& L) {
    GameObject* puddles = Group(root, "Puddles");
    for (std::size_t i = 0; i < L.puddles.size(); ++i) {
        const PuddleDef& p = L.puddles[i];
        GameObject* go = Make(kPuddlePrefab, puddles->transform());
        go->SetName("Puddle " + std::to_string(i));
        // Tag, layer and trigger flag are set after the prefab is made, so a game's own puddle
        // gets them as well.
        go->SetTag("Puddle");
        go->SetLayer(engine::LayerMask::Puddle);
        go->transform()->SetLocalPosition(Ground(p.center));
        if (auto* box = go->GetComponent<engine::BoxCollider>()) {
            box->SetTrigger(true);
            // Raised by half its height, the box stands on the floor and covers y from 0 to 0.3.
            box->SetCenter({0, kPuddleHeight * 0.5f, 0});
            box->SetSize({p.size.x, kPuddleHeight, p.size.y});
        }
        if (Transform* water = go->transform()->Find("Water")) {
            // The second component of the puddle's size is its depth along z; the disc is flat, so
            // y keeps a scale of 1.
            water->SetLocalScale({p.size.x, 1, p.size.y});
            SetMaterialColor(water->gameObject(), L.colors.puddle);
        }
    }

}

void BuildCoins(GameObject* root, const LevelData& L) {
    GameObject* coins = Group(root, "Coins");
    for (std::size_t i = 0; i < L.coins.size(); ++i) {
        GameObject* go = Make(kCoinPrefab, coins->transform());
        go->SetName("Coin " + std::to_string(i));
        go->transform()->SetLocalPosition(Ground(L.coins[i].position, kCoinHeight));
        go->AddComponent<CoinSetup>()->value = L.coins[i].value;
        if (Transform* disc = go->transform()->Find("Disc")) SetMaterialColor(disc->gameObject(), L.colors.coin);
    }

}

void BuildPickups(GameObject* root, const LevelData& L) {
    GameObject* pickups = Group(root, "Pickups");
    for (std::size_t i = 0; i < L.pickups.size(); ++i) {
        const PickupDef& p = L.pickups[i];
        GameObject* go = Make(kPickupPrefab, pickups->transform());
        // The number is the index among all pickups, not a count per tag, so it matches the order
        // in the level data.
        go->SetName(p.tag + " " + std::to_string(i));
        go->SetTag(p.tag);
        go->transform()->SetLocalPosition(Ground(p.position));
        if (auto* sphere = go->GetComponent<engine::SphereCollider>()) {
            sphere->SetTrigger(true);
            sphere->SetRadius(kPickupRadius);
            // With a radius of 0.8 the sphere reaches from y -0.2 to 1.4. At floor level its reach
            // is the root of 0.64 - 0.36, about 0.53, and it is widest at y 0.6.
            sphere->SetCenter({0, 0.6f, 0});
        }
        if (Transform* orb = go->transform()->Find("Orb")) SetMaterialColor(orb->gameObject(), PickupColor(p.tag));
        auto* setup = go->AddComponent<PickupSetup>();
        setup->tag = p.tag;
        setup->list = p.list;
    }

}

// Decorations are made directly and not through Make, so no prefab can replace them. Plants and
// furniture get a box collider of their full size standing on the floor; rugs get none and are
// walked over.
void BuildDecorations(GameObject* root, const LevelData& L) {
    GameObject* decor = Group(root, "Decorations");
    for (std::size_t i = 0; i < L.decorations.size(); ++i) {
        const DecorDef& d = L.decorations[i];
        GameObject* go = GameObject::Create(std::string(d.kind == DecorKind::Rug     ? "Rug "
                                                        : d.kind == DecorKind::Plant ? "Plant "
                                                                                     : "Furniture ") +
                                                std::to_string(i),
                                            decor->transform());
        go->transform()->SetLocalPosition(Ground(d.center));
        go->transform()->SetLocalRotation(Yaw(d.yaw));
        switch (d.kind) {
            case DecorKind::Rug:
                // The rug covers y from 0.002 to 0.022, so its top lies above the room tint at
                // 0.01.
                Visual(go->transform(), "Rug", engine::MeshBuilder::UnitBox(), d.color, {0, 0.012f, 0},
                       {d.size.x, 0.02f, d.size.z});
                break;
            case DecorKind::Plant: {
                auto* box = go->AddComponent<engine::BoxCollider>();
                box->SetCenter({0, d.size.y * 0.5f, 0});
                box->SetSize(d.size);
                // For a plant 1 high the pot covers y from 0 to 0.4 and the leaves 0.3 to 1: they
                // overlap by 0.1, so no gap shows, and the leaves end level with the collider's
                // top.
                Visual(go->transform(), "Pot", engine::MeshBuilder::UnitCylinder(), engine::ColorRGB(0xb8643c),
                       {0, d.size.y * 0.2f, 0}, {d.size.x * 0.7f, d.size.y * 0.4f, d.size.z * 0.7f});
                Visual(go->transform(), "Leaves", engine::MeshBuilder::UnitSphere(), d.color, {0, d.size.y * 0.65f, 0},
                       {d.size.x, d.size.y * 0.7f, d.size.z});
                break;
            }
            case DecorKind::Furniture: {
                auto* box = go->AddComponent<engine::BoxCollider>();
                box->SetCenter({0, d.size.y * 0.5f, 0});
                box->SetSize(d.size);
                Visual(go->transform(), "Body", engine::MeshBuilder::UnitBox(), d.color, {0, d.size.y * 0.5f, 0}, d.size);
                break;
            }
        }
    }

}

// The characters at their spawns, sized for the navigation mesh's agents.
void BuildCharacters(GameObject* root, const LevelData& L, float agentRadius, float characterHeight) {
    GameObject* characters = Group(root, "Characters");
    // Chosen once for the whole level, then compared with each index, so at most one spawn is
    // marked as the seeker.
    const int seeker = SeekerSpawn(L);
    for (std::size_t i = 0; i < L.spawns.size(); ++i) {
        const SpawnDef& s = L.spawns[i];
        GameObject* go = Make(kCharacterPrefab, characters->transform());
        go->SetName("Character " + std::to_string(i));
        go->transform()->SetLocalPosition(Ground(s.position));
        go->transform()->SetLocalRotation(Yaw(s.yaw));
        if (auto* cap = go->GetComponent<engine::CapsuleCollider>()) {
            cap->SetRadius(agentRadius);
            cap->SetHeight(characterHeight);
            // Raises the capsule by half its height so that the object's origin is at the
            // character's feet.
            cap->SetCenter({0, characterHeight * 0.5f, 0});
        }
        // The mesh was built for this radius; a different one here would let the agent and the
        // mesh disagree about how close to a wall it may go.
        if (auto* agent = go->GetComponent<engine::NavMeshAgent>()) agent->SetRadius(agentRadius);
        auto* sp = go->AddComponent<SpawnPoint>();
        sp->index = static_cast<int>(i);
        sp->seeker = static_cast<int>(i) == seeker;
        sp->cone = s.cone;
        sp->circle = s.circle;
        sp->seekCone = s.seekCone;
    }

}

}  // namespace

// Registers a default only where the name is still free, so a factory the game registered earlier
// is kept and repeated calls change nothing.
void RegisterLevelPrefabs() {
    auto reg = [](const char* name, engine::Prefab fn) {
        if (!engine::Prefabs::Has(name)) engine::Prefabs::Register(name, std::move(fn));
    };
    reg(kWallPrefab, DefaultWall);
    reg(kDoorPrefab, DefaultDoor);
    reg(kPuddlePrefab, DefaultPuddle);
    reg(kCoinPrefab, DefaultCoin);
    reg(kPickupPrefab, DefaultPickup);
    reg(kCharacterPrefab, DefaultCharacter);
}

// Replaces the hook set before, if there was one; an empty hook switches it off.
void SetLevelRootHook(LevelRootHook hook) { RootHook() = std::move(hook); }

// The level is set in the result only when no check found a problem, so callers test that field. A
// mesh may be present without it, when the mesh was built but some other check failed.
CheckedLevel CheckLevel(const LevelParseResult& parsed, const std::string& file) {
    CheckedLevel out;
    out.file = file;
    out.issues = parsed.issues;
    if (!parsed.level) return out;
    const LevelData& L = *parsed.level;
    const engine::NavMeshBuildSettings nav = engine::NavMeshBuildSettings::FromSettings();
    out.issues = ValidateContent(L, nav);
    // Geometry beyond the level's extent never reaches the navigation build.
    if (!ValidateExtent(L).empty()) return out;
    std::string error;
    // The mesh is built even when the content already has issues, as long as the extent is fine,
    // so that one check reports content and navigation problems together.
    out.mesh = engine::NavMeshData::Build(BuildNavSource(L), nav, &error);
    if (!out.mesh) {
        out.issues.push_back({"walls", "no navigation mesh: " + error});
        return out;
    }
    auto navIssues = ValidateNavigation(L, *out.mesh);
    out.issues.insert(out.issues.end(), navIssues.begin(), navIssues.end());
    if (out.issues.empty()) out.level = L;
    return out;
}

// A file that gave no level has no name of its own to report, so the last part of the path is
// used: "levels/attic.txt" is reported as "attic.txt".
CheckedLevel CheckLevelFile(const std::string& path) {
    LevelParseResult parsed = LoadLevelFile(path);
    return CheckLevel(parsed, parsed.level ? parsed.level->file : std::filesystem::path(path).filename().string());
}

namespace {

// Compares exactly, with no tolerance: any change of a value counts as a different build. A
// setting not compared here does not cause a new check when it changes, so one that affects the
// mesh belongs in this list.
bool SameBuild(const engine::NavMeshBuildSettings& a, const engine::NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
           a.agentMaxSlope == b.agentMaxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.minRegionSize == b.minRegionSize && a.edgeMaxError == b.edgeMaxError;
}

// A level file as first checked in this run: its bytes, the build settings, the result.
struct CheckedOnce {
    // The full content, not a hash or a file time, so an edit is noticed even when it keeps the
    // file's length.
    std::string bytes;
    engine::NavMeshBuildSettings nav;
    CheckedLevel checked;
};

// Keyed by the path as given: two spellings of the same file make two entries. There is no lock
// around the map.
std::map<std::string, CheckedOnce>& CheckedFiles() {
    static std::map<std::string, CheckedOnce> files;
    return files;
}

}  // namespace

// Reads the file on every call but parses, validates and builds the mesh only when the bytes or
// settings differ from the stored ones. Refused levels are stored too, and their issues are
// returned again without a new check.
CheckedLevel CheckLevelFileOnce(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return CheckLevelFile(path);  // says why
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    const engine::NavMeshBuildSettings nav = engine::NavMeshBuildSettings::FromSettings();
    auto& files = CheckedFiles();
    auto it = files.find(path);
    if (it == files.end() || it->second.bytes != bytes || !SameBuild(it->second.nav, nav)) {
        const std::string name = std::filesystem::path(path).filename().string();
        // Parses the bytes just read instead of opening the file again, so the stored bytes and
        // the stored result belong together even if the file changes meanwhile.
        LevelParseResult parsed = ParseLevel(bytes, name);
        CheckedLevel checked = CheckLevel(parsed, parsed.level ? parsed.level->file : name);
        // The bytes are moved only now, after the parser has used them. An older entry for the
        // path is replaced, and the iterator points at the new content in either case.
        it = files.insert_or_assign(path, CheckedOnce{std::move(bytes), nav, std::move(checked)}).first;
    }
    const CheckedLevel& first = it->second.checked;
    // Each caller gets its own mesh, because BuildLevel moves the mesh out of what it is given;
    // handing over the stored one would leave the cache empty for the next load.
    CheckedLevel copy;
    copy.level = first.level;
    copy.issues = first.issues;
    copy.file = first.file;
    if (first.mesh) copy.mesh = first.mesh->Clone();
    // A copy Detour refused is no mesh: the level then builds as it would have without one.
    if (first.mesh && !copy.mesh) copy.level.reset();
    return copy;
}

// Takes the result by value, since its mesh passes to the root's surface. Returns null when the
// level or the mesh is absent, and lets an exception from a prefab through.
GameObject* BuildLevel(CheckedLevel checked) {
    if (!checked.level || !checked.mesh) return nullptr;
    RegisterLevelPrefabs();
    const LevelData& L = *checked.level;
    const float agentRadius = checked.mesh->settings().agentRadius;
    // A capsule can't be shorter than its two round ends: with a radius of 0.5 and an agent height
    // of 0.8 the character becomes 1 high.
    const float characterHeight = std::max(checked.mesh->settings().agentHeight, 2.0f * agentRadius);

    GameObject* root = GameObject::Create(L.name);
    root->SetActive(false);  // nothing wakes before every element carries its data
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    auto* info = root->AddComponent<LevelInfo>();
    info->data = L;
    // The polygon count and the settings are read before Adopt takes the mesh away from the
    // checked result.
    info->navPolygons = checked.mesh->polygonCount();
    surface->settings = checked.mesh->settings();
    surface->Adopt(std::move(checked.mesh));

    BuildScenery(root, L);
    BuildFloorAndRooms(root, L);
    BuildWalls(root, L);
    BuildDoors(root, L);
    BuildPuddles(root, L);
    BuildCoins(root, L);
    BuildPickups(root, L);
    BuildDecorations(root, L);
    // Characters last, so they wake on a mesh that is already in use.
    BuildCharacters(root, L, agentRadius, characterHeight);

    // Runs when all elements exist but nothing is awake, so what the hook adds or changes is in
    // place before the level wakes.
    if (RootHook()) RootHook()(*root, L);
    root->SetActive(true);
    return root;
}

void RegisterLevelScenes() {
    for (const std::string& name : LevelNames()) RegisterLevelScene(name, LevelPath(name));
}

// The builder keeps its own copies of name and path, because it runs long after this call has
// returned. The file is read when the scene is built, not here, so an edited level takes effect at
// its next load.
void RegisterLevelScene(const std::string& name, const std::string& path) {
    RegisterLevelPrefabs();
    {
        engine::SceneManager::RegisterBuilder(name, [name, path](engine::Scene& scene) {
            CheckedLevel checked = CheckLevelFileOnce(path);
            // Logs each issue and then the total, and leaves without creating any object.
            if (!checked.level) {
                for (const LevelIssue& issue : checked.issues) engine::Log::Error(FormatIssue(checked.file, issue));
                engine::Log::Error("Level " + name + " refused: " + std::to_string(checked.issues.size()) +
                                   " problem(s) in " + checked.file);
                return;
            }
            try {
                BuildLevel(std::move(checked));
            } catch (const std::exception& e) {
                // Whatever was made goes again: a half-built level is no level.
                engine::Log::Exception(e, "Level " + name + " refused while building");
                // BuildLevel returns no root when it throws, so the scene's root objects are all
                // destroyed instead of just the level's.
                for (GameObject* go : scene.GetRootGameObjects()) engine::Object::Destroy(go);
            }
        });
    }
}

}  // namespace app::level
