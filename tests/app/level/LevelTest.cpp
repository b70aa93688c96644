// Level files: parsing, validation on small broken fixtures, building scenes from the
// shipped levels on real Bullet and Detour worlds.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "app/level/LevelValidator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/LogCapture.h"

using namespace app::level;
using nlohmann::json;

namespace {

// A small valid level: two rooms side by side joined by a door, two characters.
json Fixture() {
    // The rooms meet at x 0, where the dividing wall leaves a gap from z -1.35 to 1.35. The door
    // fills it from its hinge at z -1.2 to 1.2. The first spawn is 1.5 from the origin and the
    // second 6, so the first is the seeker. The tests below change elements by index, so
    // reordering a list here changes what they break.
    return json::parse(R"({
      "name": "Tiny", "duration": 60,
      "floor": {"size": [20, 10]},
      "rooms": [{"name": "West", "min": [-10, -5], "max": [0, 5]}, {"name": "East", "min": [0, -5], "max": [10, 5]}],
      "walls": [
        {"from": [-9.85, -4.85], "to": [9.85, -4.85]}, {"from": [-9.85, 4.85], "to": [9.85, 4.85]},
        {"from": [-9.85, -4.85], "to": [-9.85, 4.85]}, {"from": [9.85, -4.85], "to": [9.85, 4.85]},
        {"from": [0, -4.85], "to": [0, -1.35]}, {"from": [0, 1.35], "to": [0, 4.85]}
      ],
      "doors": [{"hinge": [0, -1.2], "width": 2.4, "yaw": -90, "angleOffset": 70, "lerpFactor": 8, "speedFading": 0.96}],
      "puddles": [{"center": [6, 3], "size": [2, 2]}],
      "coins": [{"position": [-5, 2], "value": 2}, {"position": [5, -2]}],
      "pickups": [{"tag": "AdSpeed", "list": "AdSpeeds", "position": [-5, -3]},
                  {"tag": "AdShield", "list": "adsHiderPower", "position": [7, 0]}],
      "spawns": [{"position": [-1.5, 0]}, {"position": [-6, 0], "yaw": 90}],
      "decorations": [{"kind": "furniture", "center": [-7, 3], "size": [2, 1, 1.5], "color": "#aa8866"},
                      {"kind": "rug", "center": [5, 0], "size": [3, 0.02, 2]}]
    })");
}

// Goes through text instead of handing over a ready structure, so that a case can be refused by
// the reader as well as by the checks after it.
std::vector<LevelIssue> Check(const json& doc) {
    return CheckLevel(ParseLevel(doc.dump(), "Tiny.json"), "Tiny.json").issues;
}

// One formatted issue per line, for failure messages; no issues give an empty string.
std::string Joined(const std::vector<LevelIssue>& issues) {
    std::string s;
    for (const auto& i : issues) s += FormatIssue("Tiny.json", i) + "\n";
    return s;
}

// Base for the tests that need a running engine. Prefab factories, the root hook and the active
// mesh are reached through static calls and outlive a single test, so the destructor resets them
// for the next one.
class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        // Set anew for each test, because one test below points the assets at a folder of its own.
        engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    }
    // The body runs before the members are destroyed, so the engine still exists during the
    // clean-up. The hook must go because a test may have given it a lambda that refers to its own
    // local variables, which are gone by now.
    ~LevelSceneTest() override {
        engine::Prefabs::Clear();
        SetLevelRootHook(nullptr);
        engine::NavMesh::Clear();
    }
    // Declared before the engine and therefore destroyed after it, so the capture outlives the
    // engine's shutdown.
    testsupport::LogCapture log;
    engine::Engine eng{engine::EngineOptions{}};
};

// The broken cases rest on this test: only because the untouched fixture has no issues can an
// issue there be put down to the one change made.
TEST(LevelFileTest, FixtureParsesAndPassesEveryCheck) {
    const LevelParseResult r = ParseLevel(Fixture().dump(), "Tiny.json");
    ASSERT_TRUE(r.level) << (r.issues.empty() ? "" : r.issues[0].message);
    EXPECT_EQ(r.level->name, "Tiny");
    EXPECT_EQ(r.level->coins[0].value, 2);
    // The second coin gives no value in the fixture, so this is the reader's default.
    EXPECT_EQ(r.level->coins[1].value, 1);
    EXPECT_FLOAT_EQ(r.level->doors[0].speedFading, 0.96f);
    EXPECT_EQ(Check(Fixture()), std::vector<LevelIssue>{}) << Joined(Check(Fixture()));
}

// The third line of the text has a comma where a value belongs. Malformed text gives one issue and
// no level, and the message counts lines from 1.
TEST(LevelFileTest, MalformedJsonNamesTheFileAndPosition) {
    const LevelParseResult r = ParseLevel("{\n  \"name\": \"x\",\n  \"duration\": ,\n}", "Broken.json");
    ASSERT_FALSE(r.level);
    ASSERT_EQ(r.issues.size(), 1u);
    const std::string msg = FormatIssue("Broken.json", r.issues[0]);
    EXPECT_NE(msg.find("Broken.json: malformed JSON at line 3"), std::string::npos) << msg;
}

// Each case breaks the fixture in one way; the message must name the element and the fault.
struct BrokenCase {
    // Also turned into the test's name at the end of the table, so names must stay distinct once
    // their punctuation has become underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*breakIt)(json&);
    // Compared in full with the issue's element, whereas the words below need only occur somewhere
    // in its message.
    const char* element;
    const char* words;
};

class LevelBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

// One change may raise several issues: the sealed wall, for instance, cuts off the shield pickup
// as well as the coin. So one matching issue is enough, and the others are printed if none
// matches. The level itself must be withheld too.
TEST_P(LevelBrokenTest, IsRefusedWithAClearMessage) {
    json doc = Fixture();
    GetParam().breakIt(doc);
    const auto issues = Check(doc);
    ASSERT_FALSE(issues.empty()) << GetParam().name;
    bool found = false;
    for (const auto& i : issues)
        found = found || (i.element == GetParam().element && i.message.find(GetParam().words) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << GetParam().element << ": ..." << GetParam().words << "...\n got:\n"
                       << Joined(issues);
    EXPECT_FALSE(CheckLevel(ParseLevel(doc.dump(), "Tiny.json"), "Tiny.json").level);
}

// Positions are chosen against the seeker at (-1.5, 0). The ambiguous spawn at (1.5, 0) is also
// exactly 1.5 from the origin. The overlapping one is about 0.42 from the seeker. The one in the
// circle is about 1.8 away and slightly behind, while the one in the cone is 3.5 straight along z.
// The sealed wall at x 3 parts the coin at x 5 from both spawns, which are in the west room.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelBrokenTest,
    ::testing::Values(
        BrokenCase{"unknown tag", [](json& d) { d["pickups"][1]["tag"] = "AdJump"; }, "pickups[1].tag",
                   "unknown tag \"AdJump\""},
        BrokenCase{"unknown list", [](json& d) { d["pickups"][1]["list"] = "adsEveryone"; }, "pickups[1].list",
                   "unknown list"},
        BrokenCase{"speed pickup in the wrong list", [](json& d) { d["pickups"][0]["list"] = "adsHiderPower"; },
                   "pickups[0]", "belongs to AdSpeeds"},
        BrokenCase{"no speed pickup", [](json& d) { d["pickups"].erase(0); }, "pickups", "no speed pickup"},
        BrokenCase{"one character", [](json& d) { d["spawns"].erase(1); }, "spawns", "1 characters; a level holds 2 to 6"},
        BrokenCase{"seven characters",
                   [](json& d) {
                       // Adds five spawns to the two present, at x -8, -6.5, -5, -3.5 and -2, all
                       // inside the west room and 1.5 apart.
                       for (int i = 0; i < 5; ++i) d["spawns"].push_back({{"position", {-8 + 1.5 * i, -3.5}}});
                   },
                   "spawns", "7 characters"},
        BrokenCase{"overlapping spawns", [](json& d) { d["spawns"][1]["position"] = {-1.8, 0.3}; }, "spawns[1]",
                   "overlaps spawns[0]"},
        BrokenCase{"seeker ambiguous", [](json& d) { d["spawns"][1]["position"] = {1.5, 0}; }, "spawns[1]",
                   "as near the origin"},
        BrokenCase{"player's hider in the seeker's cone", [](json& d) { d["spawns"][1]["position"] = {-1.5, 3.5}; },
                   "spawns[1]", "starts in the seeker's sight"},
        BrokenCase{"player's hider in the seeker's circle", [](json& d) { d["spawns"][1]["position"] = {-3.2, -0.6}; },
                   "spawns[1]", "starts in the seeker's sight"},
        BrokenCase{"player's hider in the seeker's authored deeper cone",  // 6 ahead: beyond the default's 4.5
                   [](json& d) {
                       // Yaw 90 turns the seeker towards +x, so the hider at x 4.5 is 6 straight
                       // ahead of x -1.5. The line between them crosses the doorway at x 0, and
                       // the hider is expected to count as seen although the door stands there.
                       d["spawns"][0]["yaw"] = 90;
                       d["spawns"][0]["vision"] = {{"cone", {2.5, 7.0}}};
                       d["spawns"][1]["position"] = {4.5, 0};
                   },
                   "spawns[1]", "starts in the seeker's sight"},
        BrokenCase{"cone rays too far apart", [](json& d) { d["spawns"][0]["vision"] = {{"cone", {3.4, 7.0}}}; },
                   "spawns[0].vision.cone", "slips between them"},
        BrokenCase{"seek cone rays too far apart", [](json& d) { d["spawns"][0]["vision"] = {{"seekCone", {3.3, 9.0}}}; },
                   "spawns[0].vision.seekCone", "slips between them"},
        BrokenCase{"vision on a hider's spawn", [](json& d) { d["spawns"][1]["vision"] = {{"circle", 2.0}}; },
                   "spawns[1].vision", "only the seeker's spawn"},
        BrokenCase{"typo in the vision", [](json& d) { d["spawns"][0]["vision"] = {{"cones", {2, 5}}}; },
                   "spawns[0].vision.cones", "unknown key"},
        BrokenCase{"spawn inside furniture", [](json& d) { d["spawns"][1]["position"] = {-7, 3}; }, "spawns[1]",
                   "off the navigation mesh"},
        BrokenCase{"coin behind a sealed wall",
                   [](json& d) { d["walls"].push_back({{"from", {3, -4.85}}, {"to", {3, 4.85}}}); }, "coins[1]",
                   "unreachable"},
        BrokenCase{"pickup boxed in",
                   [](json& d) {
                       // The four pieces form a closed ring around the pickup at (7, 0). The first
                       // two cover x 5.5 to 8.5 at z 1.4 to 1.8 and its mirror image; the other
                       // two run from z -1.5 to 1.5 and so overlap them at the corners by 0.1. The
                       // floor inside stays free, so the pickup is not buried in furniture, only
                       // cut off from the spawns.
                       d["decorations"].push_back({{"kind", "furniture"}, {"center", {7, 1.6}}, {"size", {3, 1, 0.4}}});
                       d["decorations"].push_back({{"kind", "furniture"}, {"center", {7, -1.6}}, {"size", {3, 1, 0.4}}});
                       d["decorations"].push_back({{"kind", "furniture"}, {"center", {5.7, 0}}, {"size", {0.4, 1, 3}}});
                       d["decorations"].push_back({{"kind", "furniture"}, {"center", {8.3, 0}}, {"size", {0.4, 1, 3}}});
                   },
                   "pickups[1]", "unreachable"},
        BrokenCase{"too big for the camera", [](json& d) { d["floor"]["size"] = {80, 70}; }, "floor.size",
                   "must fit within 50"},
        BrokenCase{"coin off the floor", [](json& d) { d["coins"][0]["position"] = {30, 0}; }, "coins[0]",
                   "outside the floor"},
        BrokenCase{"bad coin value", [](json& d) { d["coins"][0]["value"] = 0; }, "coins[0].value", "whole number"},
        BrokenCase{"wrong type", [](json& d) { d["walls"][2]["from"] = "left"; }, "walls[2].from", "expected [x, z]"},
        BrokenCase{"missing list", [](json& d) { d.erase("spawns"); }, "spawns", "missing"},
        BrokenCase{"typo in a key", [](json& d) { d["doors"][0]["speedFadin"] = 0.9; }, "doors[0].speedFadin",
                   "unknown key"},
        BrokenCase{"bad colour", [](json& d) { d["floor"]["color"] = "pink"; }, "floor.color", "#rrggbb"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "player's hider" becomes "player_s_hider". The cast to unsigned char is needed because
        // isalnum is undefined for negative values.
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Geometry far outside the level: refused by the reader or the extent check, named by
// element, before any navigation build; the close cousins inside the floor still pass.
TEST(LevelFileTest, GeometryBeyondTheLevelIsRefusedBeforeAnythingIsBuilt) {
    // These cases replace raw text instead of editing the parsed document, because -1e400 does not
    // fit a double and could not be stored in a json value at all.
    struct Case {
        const char* name;
        const char* from;  // text replacing the first wall's "from" value
        const char* to;
        // Empty for the 1e400 case: the number already fails while the text is parsed, before
        // there is a wall to name.
        const char* element;
        const char* words;  // nullptr: the level passes
    } cases[] = {
        {"wall across 20 km", "[-1e4, -4.85]", "[1e4, -4.85]", "walls[0].from", "expected numbers from -1000 to 1000"},
        {"wall across 2000 km", "[-1e6, -4.85]", "[1e6, -4.85]", "walls[0].from", "expected numbers from -1000 to 1000"},
        {"wall at 1e30", "[-1e30, -4.85]", "[1e30, -4.85]", "walls[0].from", "expected numbers from -1000 to 1000"},
        {"wall at 1e400", "[-1e400, -4.85]", "[9.85, -4.85]", "", "number out of range (-1e400)"},
        {"wall past the floor", "[-100, -4.85]", "[9.85, -4.85]", "walls[0]", "reaches beyond the floor (at -100.0, "},
        {"wall just past the edge", "[-10.9, -4.85]", "[9.85, -4.85]", nullptr, nullptr},
    };
    const std::string base = Fixture().dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = base;
        // This has to match the dump exactly: compact, with keys in alphabetical order, so "from"
        // comes before "to". The third wall starts at the same point but ends elsewhere, so only
        // the first wall matches.
        const std::string from = "\"from\":[-9.85,-4.85],\"to\":[9.85,-4.85]";
        // If the fixture's first wall changes, the test stops here; otherwise replace would throw
        // on the missing position.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), std::string("\"from\":") + c.from + ",\"to\":" + c.to);
        const CheckedLevel checked = CheckLevel(ParseLevel(text, "Tiny.json"), "Tiny.json");
        // The passing case reaches x -10.9 where the floor's edge is at -10, so the extent check
        // has to leave a small margin beyond the floor.
        if (!c.words) {
            EXPECT_TRUE(checked.level) << Joined(checked.issues);
            continue;
        }
        EXPECT_FALSE(checked.level);
        // A missing mesh shows that the check gave up before the navigation build, which for a
        // wall many kilometres long would be the costly step.
        EXPECT_FALSE(checked.mesh) << "no navigation build for geometry beyond the level";
        bool found = false;
        for (const auto& i : checked.issues)
            found = found || (i.element == c.element && i.message.find(c.words) != std::string::npos);
        EXPECT_TRUE(found) << Joined(checked.issues);
    }
    // Sizes past the floor or the height limit, in the same way.
    struct SizeCase {
        // These changes can be made on the parsed document, as a json value holds each of the
        // numbers, even 1e30. The puddle is 30 wide on a floor of 20, and the furniture 50 high
        // against a limit of 20.
        void (*breakIt)(json&);
        const char* element;
        const char* words;
    } sizes[] = {
        {[](json& d) { d["decorations"][0]["size"] = {2, 50, 1.5}; }, "decorations[0].size", "taller than 20"},
        {[](json& d) { d["decorations"][0]["center"] = {-700, 3}; }, "decorations[0]", "outside the floor"},
        {[](json& d) { d["puddles"][0]["size"] = {30, 2}; }, "puddles[0].size", "larger than the floor"},
        {[](json& d) { d["rooms"][0]["min"] = {-500, -5}; }, "rooms[0]", "reaches beyond the floor"},
        {[](json& d) { d["doors"][0]["width"] = 1e30; }, "doors[0].width", "expected a number from 0.5 to 6"},
    };
    for (const auto& c : sizes) {
        json doc = Fixture();
        c.breakIt(doc);
        const CheckedLevel checked = CheckLevel(ParseLevel(doc.dump(), "Tiny.json"), "Tiny.json");
        EXPECT_FALSE(checked.level) << c.element;
        bool found = false;
        for (const auto& i : checked.issues)
            found = found || (i.element == c.element && i.message.find(c.words) != std::string::npos);
        EXPECT_TRUE(found) << c.element << "\n" << Joined(checked.issues);
    }
}

// Reads the shipped files through the same check the other tests use, without an engine. It sets
// the asset path itself because it does not use the scene fixture.
TEST(LevelFileTest, ShippedLevelsPassAndMeetTheDesignRules) {
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    for (const std::string& name : LevelNames()) {
        CheckedLevel c = CheckLevelFile(LevelPath(name));
        // The level is dereferenced next, so a refused file ends the whole test, and later levels
        // are not looked at.
        ASSERT_TRUE(c.level) << (c.issues.empty() ? "" : FormatIssue(c.file, c.issues[0]));
        const LevelData& L = *c.level;
        // The hand-made levels' 5 to 7 rooms, a generated house's 7 to 9 beside its hallway.
        EXPECT_GE(L.rooms.size(), 5u) << name;
        EXPECT_LE(L.rooms.size(), 10u) << name;
        EXPECT_GE(L.coins.size(), 12u) << name;
        EXPECT_LE(L.coins.size(), 25u) << name;
        EXPECT_GE(L.puddles.size(), 2u) << name;
        EXPECT_LE(L.puddles.size(), 5u) << name;
        EXPECT_GE(L.duration, 50.0f) << name;
        EXPECT_LE(L.duration, 90.0f) << name;
        EXPECT_EQ(L.spawns.size(), 6u) << name;
        EXPECT_FALSE(L.doors.empty()) << name;
        int speed = 0, shield = 0, boots = 0, seeAll = 0;
        // Each comparison adds 0 or 1. The three power pickups count only in their proper list, so
        // one with the right tag in the wrong list leaves its count at 0 and fails below.
        for (const PickupDef& p : L.pickups) {
            speed += p.tag == "AdSpeed";
            shield += p.tag == "AdShield" && p.list == "adsHiderPower";
            boots += p.tag == "AdBoots" && p.list == "adsHiderPower";
            seeAll += p.tag == "AdSeeAll" && p.list == "adsSeekerPower";
        }
        EXPECT_GE(speed, 2) << name;
        EXPECT_LE(speed, 3) << name;
        EXPECT_EQ(shield, 1) << name;
        EXPECT_EQ(boots, 1) << name;
        EXPECT_EQ(seeAll, 1) << name;
    }
}

// Loads the level through the scene manager, as opposed to calling the builder directly, then
// compares the objects, colliders and mesh with the numbers in the shipped Level2 file. Editing
// that file means updating the counts and extents here.
TEST_F(LevelSceneTest, Level2BuildsObjectsCollidersAndItsMesh) {
    RegisterLevelScenes();
    std::vector<std::string> rootState;
    // Set before the load, since the hook is called while the level is being built. It notes the
    // root's state at that moment: still inactive, but with the level data at hand, so a hook can
    // add to the root before anything in it wakes.
    SetLevelRootHook([&](engine::GameObject& root, const LevelData& L) {
        rootState.push_back(root.name() + (root.activeSelf() ? " active" : " inactive") + " " + L.name);
    });
    engine::SceneManager::LoadScene("Level2");
    eng.Step();
    eng.Step();
    // A single entry also proves that the hook ran exactly once for the load.
    ASSERT_EQ(rootState, (std::vector<std::string>{"Level2 inactive Level2"}));
    engine::Scene* scene = engine::SceneManager::GetSceneByName("Level2");
    ASSERT_NE(scene, nullptr);
    engine::GameObject* root = scene->GetRootGameObjects().at(0);
    auto* info = root->GetComponent<LevelInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->data.duration, 50.0f);

    // The mesh in use is this level's: its triangulation spans the floor inside the walls.
    const auto tri = engine::NavMesh::CalculateTriangulation();
    // The bounds start inside out, so the first vertex replaces both. With an empty triangulation
    // they would stay at 1e9 and -1e9 and fail the checks below.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& v : tri.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The mesh ends short of the walls: the west wall's inner face is hit at x -19.7 further down,
    // about 0.4 beyond this edge.
    EXPECT_NEAR(lo.x, -19.3f, 0.2f);
    EXPECT_NEAR(hi.x, 19.3f, 0.2f);
    EXPECT_NEAR(lo.z, -17.3f, 0.2f);
    EXPECT_NEAR(hi.z, 17.3f, 0.2f);

    // Six characters on the mesh, the seeker's spawn nearest the origin.
    auto spawns = root->GetComponentsInChildren<SpawnPoint>();
    // An ASSERT, because the next line reads the first element. The seeker is expected at index 0,
    // in the order the children are returned.
    ASSERT_EQ(spawns.size(), 6u);
    EXPECT_TRUE(spawns[0]->seeker);
    for (SpawnPoint* s : spawns) EXPECT_TRUE(s->GetComponent<engine::NavMeshAgent>()->isOnNavMesh());

    // Puddles are triggers on "Puddle" tagged "Puddle"; pickups carry their tags; walls block lines.
    auto puddles = root->transform()->Find("Puddles");
    ASSERT_NE(puddles, nullptr);
    ASSERT_EQ(puddles->childCount(), 5u);
    engine::GameObject* puddle = puddles->GetChild(0)->gameObject();
    EXPECT_EQ(puddle->tag(), "Puddle");
    EXPECT_EQ(puddle->layer(), engine::LayerMask::NameToLayer("Puddle"));
    EXPECT_TRUE(puddle->GetComponent<engine::BoxCollider>()->isTrigger());
    int seeAll = 0;
    for (auto* p : root->GetComponentsInChildren<PickupSetup>()) seeAll += p->gameObject()->CompareTag("AdSeeAll");
    EXPECT_EQ(seeAll, 1);
    EXPECT_EQ(root->GetComponentsInChildren<DoorSetup>().size(), 4u);
    EXPECT_EQ(root->GetComponentsInChildren<CoinSetup>().size(), 20u);
    engine::RaycastHit hit;
    // The line starts inside the house at height 1 and ends beyond the wall. The first hit must be
    // the wall's inner face, which also shows that nothing solid stands in between.
    ASSERT_TRUE(engine::Physics::Linecast({-13, 1, 0}, {-25, 1, 0}, hit));  // west outer wall
    EXPECT_NEAR(hit.point.x, -19.7f, 0.05f);

    // Unloading the level drops its mesh.
    engine::SceneManager::UnloadSceneAsync("Level2");
    // Unloading is asynchronous, so it gets a few frames to finish before the mesh is expected to
    // be gone.
    for (int i = 0; i < 5; ++i) eng.Step();
    EXPECT_EQ(engine::NavMesh::active(), nullptr);
}

// The registered factory adds neither a DoorSetup nor a collider size. Both have to come from the
// builder, and the DoorSetup must be in place before the component wakes.
TEST_F(LevelSceneTest, TheGamesOwnFactoriesAreUsedAndSeeCompleteData) {
    // A game door factory whose component reads the authored data when it wakes.
    struct GameDoor : engine::Component {
        // A value the fixture never gives, so a door that was never woken fails the comparison
        // with 70.
        float offset = -1;
        glm::vec3 right{0.0f};
        void Awake() override {
            // Reads the setup without a null check: if the builder woke the door before adding it,
            // the test would crash here.
            offset = GetComponent<DoorSetup>()->def.angleOffset;
            right = transform()->right();
        }
    };
    // Registered before the build, as the builder looks for the factory while it creates the
    // doors.
    engine::Prefabs::Register(kDoorPrefab, [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("GameDoor", parent);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<GameDoor>();
        return go;
    });
    json doc = Fixture();
    CheckedLevel c = CheckLevel(ParseLevel(doc.dump(), "Tiny.json"), "Tiny.json");
    ASSERT_TRUE(c.level);
    // The checked level is moved in and handed over together with its mesh, so c must not be used
    // afterwards.
    engine::GameObject* root = BuildLevel(std::move(c));
    ASSERT_NE(root, nullptr);
    auto* door = root->GetComponentInChildren<GameDoor>();
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->offset, 70.0f);
    EXPECT_NEAR(door->right.z, 1.0f, 1e-4f);  // yaw -90: the panel runs along +z from the hinge
    auto* box = door->GetComponent<engine::BoxCollider>();
    // The builder sizes the collider that the factory left at its defaults. The width of 2.4 comes
    // from the level, and the centre at half of it, 1.2, puts one edge of the panel on the hinge.
    EXPECT_FLOAT_EQ(box->size().x, 2.4f);
    EXPECT_FLOAT_EQ(box->center().x, 1.2f);
}

// Covers two ways to fail: Level1 parses but has one character left after the erase, and Level2
// breaks off in the middle of the JSON. Either way the scene is there but empty, and no mesh
// becomes active.
TEST_F(LevelSceneTest, ABrokenLevelFileIsRefusedWithoutObjects) {
    const std::string dir = HS_BINARY_DIR "/tests/app/level/broken_assets";
    std::filesystem::create_directories(dir + "/levels");
    json doc = Fixture();
    doc["spawns"].erase(1);
    {
        std::ofstream(dir + "/levels/Level1.json") << doc.dump();
        std::ofstream(dir + "/levels/Level2.json") << "{ \"name\": ";
    }
    engine::Paths::SetAssets(dir);
    RegisterLevelScenes();
    // Loaded additively so that both scenes are present together when the loop below looks them
    // up.
    engine::SceneManager::LoadScene("Level1", engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadScene("Level2", engine::LoadSceneMode::Additive);
    for (int i = 0; i < 4; ++i) eng.Step();
    for (const char* name : {"Level1", "Level2"}) {
        engine::Scene* s = engine::SceneManager::GetSceneByName(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->objectCount(), 0u) << name;
    }
    // The log carries the formatted issue, made up of file, element and message, and separately a
    // line naming the level that was refused.
    EXPECT_TRUE(log.Contains("Level1.json: spawns: 1 characters"));
    EXPECT_TRUE(log.Contains("Level2.json: malformed JSON"));
    EXPECT_TRUE(log.Contains("Level Level1 refused"));
    EXPECT_EQ(engine::NavMesh::active(), nullptr);
}

TEST_F(LevelSceneTest, AnAgentCrossesLevel2WithItsTargetSetEveryFrame) {
    // From the boiler room (south-west) to the tower room (north-east): a long path through
    // several doors, planned over more than one frame, while a task repeats the destination.
    engine::GameObject* root = BuildLevel(CheckLevelFile(LevelPath("Level2")));
    ASSERT_NE(root, nullptr);
    // Index 1 skips the first agent found; at throws if the level has fewer than two.
    engine::NavMeshAgent* agent = root->GetComponentsInChildren<engine::NavMeshAgent>().at(1);
    agent->SetSpeed(5.5f);
    // So high that the agent is at full speed almost at once, and the frames go into travelling
    // instead of speeding up.
    agent->SetAcceleration(10000.0f);
    eng.Step();
    ASSERT_TRUE(agent->Warp({-16, 0, -15}));
    const glm::vec3 goal{16, 0, 9};
    int frames = 0;
    // The straight line to the goal is 40 long, and the way through the doors is longer. The cap
    // turns an agent that never arrives into a failed check instead of an endless loop.
    while (frames < 1200) {
        // Asked again before every frame on purpose: if each call threw away the planning done so
        // far, a path that needs several frames would never be finished.
        ASSERT_TRUE(agent->SetDestination(goal));
        eng.Step();
        ++frames;
        // The distance alone does not prove arrival while a path is still being planned, so both
        // conditions are needed.
        if (agent->remainingDistance() <= 0.2f && !agent->pathPending()) break;
    }
    EXPECT_LT(frames, 1200);
    // Checks the actual position as well, in case the agent reported arrival elsewhere. The 0.3
    // leaves room for the 0.2 at which the loop stops.
    EXPECT_NEAR(agent->transform()->position().x, goal.x, 0.3f);
    EXPECT_NEAR(agent->transform()->position().z, goal.z, 0.3f);
}

TEST_F(LevelSceneTest, AFactoryThatFailsRefusesTheLevelInsteadOfCrashing) {
    // The factory for coins returns nothing, and each shipped level has coins, so the build fails
    // partway. What was already made must be taken back: the scene ends with no objects and no
    // active mesh.
    engine::Prefabs::Register(kCoinPrefab, [](engine::Transform*) -> engine::GameObject* { return nullptr; });
    RegisterLevelScenes();
    engine::SceneManager::LoadScene("Level1");
    for (int i = 0; i < 4; ++i) eng.Step();
    engine::Scene* s = engine::SceneManager::GetSceneByName("Level1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectCount(), 0u);
    EXPECT_TRUE(log.Contains("Level Level1 refused while building"));
    EXPECT_EQ(engine::NavMesh::active(), nullptr);
}

// A level file loaded again in the same run is not checked and built again: it gets a copy of
// the first result, whose mesh answers as the first build does. A file that changed is checked
// anew.
TEST_F(LevelSceneTest, ALevelFileIsCheckedOnceAndEveryLoadGetsAMeshOfItsOwn) {
    // The process id keeps parallel runs from writing to each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("hs-level-once-" + std::to_string(::getpid()) + ".json");
    // Truncates and closes the file on every call, so the next check reads the complete new text
    // and nothing of the old.
    auto write = [&](const json& doc) { std::ofstream(file, std::ios::binary | std::ios::trunc) << doc.dump(); };
    write(Fixture());
    CheckedLevel first = CheckLevelFileOnce(file.string());
    CheckedLevel again = CheckLevelFileOnce(file.string());
    ASSERT_TRUE(first.level && first.mesh && again.level && again.mesh) << Joined(first.issues);
    // Different addresses show that the second load did not get the first one's mesh. Equal
    // polygons, vertices and path corners then show that the copy is complete.
    EXPECT_NE(first.mesh.get(), again.mesh.get());
    EXPECT_EQ(again.mesh->polygonCount(), first.mesh->polygonCount());
    EXPECT_EQ(again.mesh->CalculateTriangulation().vertices, first.mesh->CalculateTriangulation().vertices);
    engine::NavMeshPath a, b;
    ASSERT_TRUE(first.mesh->CalculatePath({-6, 0, 0}, {6, 0, 2}, a));
    // The same start and goal on both meshes, from the west room through the doorway to the east
    // one, so the route depends on how the two rooms connect.
    ASSERT_TRUE(again.mesh->CalculatePath({-6, 0, 0}, {6, 0, 2}, b));
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_EQ(again.level->name, "Tiny");
    first.mesh.reset();  // each copy lives on its own
    EXPECT_TRUE(again.mesh->CalculatePath({-6, 0, 0}, {6, 0, 2}, b));

    json changed = Fixture();
    changed["name"] = "Tinier";
    // The path stays the same and only the file differs, so a result remembered by path alone
    // would still say "Tiny".
    write(changed);
    EXPECT_EQ(CheckLevelFileOnce(file.string()).level->name, "Tinier");
    changed["floor"]["size"] = json::array({0, 10});  // no longer passes
    write(changed);
    // A refusal must replace the earlier accepted result; the last good level is not kept for a
    // file that has gone bad.
    EXPECT_FALSE(CheckLevelFileOnce(file.string()).level);
    std::filesystem::remove(file);
    EXPECT_FALSE(CheckLevelFileOnce(file.string()).level) << "a file gone is not served from memory";
}

}  // namespace
