/*
 * Turns the text of a level file into a LevelData, or into a list of issues when anything in it is
 * wrong. LoadLevelFile reads the bytes and hands them to ParseLevel, which parses the JSON and
 * lets one Reader walk the document section by section. The Reader's helpers write a value only
 * once it has passed its checks and otherwise append to a shared issue list, so a single pass
 * reports as many problems as it can find. Fields that fail keep their defaults, which is harmless
 * because ParseLevel releases the data only when that list is empty. ToBox is separate from
 * reading and derives a wall's world-space box from its two end points.
 */
#include "app/level/LevelFile.h"

#include <cmath>
#include <utility>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Paths.h"
#include "engine/json/JsonReader.h"

namespace app::level {

using nlohmann::json;

namespace {

// Reads one level document, collecting issues instead of stopping at the first.
class Reader {
public:
    // Filled in the order problems are found. An empty list after Read is the sole sign of
    // success, so every rejection has to add an entry here.
    std::vector<LevelIssue> issues;

    void Issue(const std::string& element, const std::string& message) { issues.push_back({element, message}); }

    // Catches misspelt optional keys, which would otherwise leave a default in place without a
    // word. A new field must be added to its caller's list as well as read, or files using it are
    // refused. The argument must already be known to be an object, since it.key() throws for other
    // JSON values.
    void CheckKeys(const json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) Issue(Join(path, it.key()), "unknown key");
        }
    }

    // No coordinate or size of any level comes near this; the level's own extent is checked
    // later, but nothing past the ceiling is ever turned into a float.
    static bool InCeiling(double v) { return std::isfinite(v) && std::abs(v) <= kCoordinateCeiling; }
    // The casts to int make the text read 1000; std::to_string on a float would print 1000.000000.
    static std::string CeilingMessage() {
        return "expected numbers from -" + std::to_string(static_cast<int>(kCoordinateCeiling)) + " to " +
               std::to_string(static_cast<int>(kCoordinateCeiling));
    }

    // An empty path stands for the top of the document, so "duration" stays bare while "walls[2]"
    // and "from" become "walls[2].from".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // Returns true only when `out` was written. On a missing, mistyped or out-of-range value `out`
    // keeps what the caller put there, which is how the defaults in the level structs survive for
    // optional keys.
    bool Number(const json& obj, const char* key, const std::string& path, float& out, bool required,
                float lo = -kCoordinateCeiling, float hi = kCoordinateCeiling) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Issue(Join(path, key), "missing");
            return false;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Issue(Join(path, key), "expected a number");
            return false;
        }
        const double d = it->get<double>();
        // The range is tested on the double before narrowing, because converting a double beyond
        // float's range is undefined behaviour. A width of 1e300 therefore never reaches the cast;
        // it becomes 0 here and is refused just below.
        const float v = d < lo || d > hi ? 0.0f : static_cast<float>(d);
        if (d < lo || d > hi) {
            std::ostringstream m;
            m << "expected a number from " << lo << " to " << hi << ", found " << d;
            Issue(Join(path, key), m.str());
            return false;
        }
        out = v;
        return true;
    }

    // The second number of the pair lands in out.y although it is a z coordinate or a depth. As
    // with Number, `out` is untouched unless the result is true.
    bool Vec2(const json& obj, const char* key, const std::string& path, glm::vec2& out, bool required = true) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Issue(Join(path, key), "missing");
            return false;
        }
        // The order of the tests matters: indexing a const json array past its end is unchecked,
        // so the size comes first, and get<double>() throws on a text, so the types are settled
        // before any value is taken.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Issue(Join(path, key), "expected [x, z] numbers");
            return false;
        }
        const double x = (*it)[0].get<double>(), z = (*it)[1].get<double>();
        if (!InCeiling(x) || !InCeiling(z)) {
            Issue(Join(path, key), CeilingMessage());
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(z)};
        return true;
    }

    bool Vec3(const json& obj, const char* key, const std::string& path, glm::vec3& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            Issue(Join(path, key), "missing");
            return false;
        }
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Issue(Join(path, key), "expected [x, height, z] numbers");
            return false;
        }
        const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>(), z = (*it)[2].get<double>();
        if (!InCeiling(x) || !InCeiling(y) || !InCeiling(z)) {
            Issue(Join(path, key), CeilingMessage());
            return false;
        }
        out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        return true;
    }

    bool String(const json& obj, const char* key, const std::string& path, std::string& out, bool required = true) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Issue(Join(path, key), "missing");
            return false;
        }
        if (!it->is_string()) {
            Issue(Join(path, key), "expected a text");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // Colours are always optional: a missing key leaves `out` alone without an issue, while a
    // value of the wrong type is reported by String.
    void Color(const json& obj, const char* key, const std::string& path, engine::Color& out) {
        std::string text;
        if (!String(obj, key, path, text, false)) return;
        // These tests also guard std::stoul, which throws when it finds no digits and quietly
        // stops at the first bad one. With exactly six hex digits it does neither: "#ff8000" gives
        // 0xff8000.
        const bool hex6 = text.size() == 7 && text[0] == '#' &&
                          text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex6) {
            Issue(Join(path, key), "expected a colour \"#rrggbb\", found \"" + text + "\"");
            return;
        }
        // The text has no alpha, so the one already in `out` is carried over. A puddle recoloured
        // by the file keeps its default 0.75.
        out = engine::ColorRGB(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)), out.a);
    }

    // The array under `key` (a missing optional array reads as empty).
    const json* Array(const json& doc, const char* key, bool required) {
        const auto it = doc.find(key);
        if (it == doc.end()) {
            if (required) Issue(key, "missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Issue(key, "expected a list");
            return nullptr;
        }
        // Points into the document, so it is valid only while that document lives unchanged. Null
        // covers both a missing list and a value that is no list, and callers need not tell them
        // apart.
        return &*it;
    }

    bool Object(const json& item, const std::string& path) {
        if (item.is_object()) return true;
        Issue(path, "expected an object");
        return false;
    }

    // Fills `L` in place and never stops early once the top is an object. Lists marked true must
    // be present, though an empty one passes here.
    void Read(const json& doc, LevelData& L) {
        if (!doc.is_object()) {
            Issue("", "expected a JSON object at the top");
            return;
        }
        CheckKeys(doc, "", {"name", "duration", "floor", "colors", "rooms", "walls", "doors", "puddles", "coins",
                            "pickups", "spawns", "decorations"});
        String(doc, "name", "", L.name, false);
        Number(doc, "duration", "", L.duration, true, 1.0f, 3600.0f);
        ReadFloor(doc, L);
        ReadColors(doc, L);
        // Rooms after the floor: a room without a colour of its own takes the floor's.
        Each(doc, "rooms", false, [&](const json& o, const std::string& p) { L.rooms.push_back(ReadRoom(o, p, L)); });
        Each(doc, "walls", true, [&](const json& o, const std::string& p) { L.walls.push_back(ReadWall(o, p)); });
        Each(doc, "doors", false, [&](const json& o, const std::string& p) { L.doors.push_back(ReadDoor(o, p)); });
        Each(doc, "puddles", false, [&](const json& o, const std::string& p) { L.puddles.push_back(ReadPuddle(o, p)); });
        Each(doc, "coins", true, [&](const json& o, const std::string& p) { L.coins.push_back(ReadCoin(o, p)); });
        Each(doc, "pickups", true, [&](const json& o, const std::string& p) { L.pickups.push_back(ReadPickup(o, p)); });
        Each(doc, "spawns", true, [&](const json& o, const std::string& p) { L.spawns.push_back(ReadSpawn(o, p)); });
        Each(doc, "decorations", false,
             [&](const json& o, const std::string& p) { L.decorations.push_back(ReadDecoration(o, p)); });
    }

private:
    // Calls `read` with every object of the list under `key` and its path ("walls[3]"); an item
    // that is not an object is an issue and skipped.
    template <class F>
    void Each(const json& doc, const char* key, bool required, F read) {
        const json* a = Array(doc, key, required);
        if (!a) return;
        // The index counts skipped items too, so a path such as "coins[4]" names the position in
        // the file even when an earlier entry was not an object.
        for (std::size_t i = 0; i < a->size(); ++i) {
            const std::string p = Index(key, i);
            if (Object((*a)[i], p)) read((*a)[i], p);
        }
    }

    void ReadFloor(const json& doc, LevelData& L) {
        const auto f = doc.find("floor");
        if (f == doc.end() || !f->is_object()) {
            Issue("floor", f == doc.end() ? "missing" : "expected an object");
            return;
        }
        CheckKeys(*f, "floor", {"size", "color"});
        // The sizes are compared only if the pair was read, so a malformed value gives one issue
        // and not two.
        if (Vec2(*f, "size", "floor", L.floorSize) && (L.floorSize.x <= 0 || L.floorSize.y <= 0))
            Issue("floor.size", "expected sizes above 0");
        Color(*f, "color", "floor", L.colors.floor);
    }

    void ReadColors(const json& doc, LevelData& L) {
        const auto c = doc.find("colors");
        if (c == doc.end()) return;
        if (!c->is_object()) {
            Issue("colors", "expected an object");
            return;
        }
        // The floor's colour is not accepted here; it belongs to the "floor" object and is read by
        // ReadFloor.
        CheckKeys(*c, "colors", {"wall", "door", "puddle", "coin", "grass", "pavement", "fence"});
        Color(*c, "wall", "colors", L.colors.wall);
        Color(*c, "door", "colors", L.colors.door);
        Color(*c, "puddle", "colors", L.colors.puddle);
        Color(*c, "coin", "colors", L.colors.coin);
        Color(*c, "grass", "colors", L.colors.grass);
        Color(*c, "pavement", "colors", L.colors.pavement);
        Color(*c, "fence", "colors", L.colors.fence);
    }

    RoomDef ReadRoom(const json& r, const std::string& p, const LevelData& L) {
        CheckKeys(r, p, {"name", "min", "max", "color"});
        RoomDef d;
        String(r, "name", p, d.name);
        // A single & evaluates both calls, where && would skip the second after a failure and hide
        // its issue until the first was mended.
        const bool ok = Vec2(r, "min", p, d.min) & Vec2(r, "max", p, d.max);
        if (ok && (d.max.x <= d.min.x || d.max.y <= d.min.y)) Issue(p, "max must lie above min on both axes");
        // Set before Color runs, since Color leaves its target alone when the key is missing. The
        // floor's alpha is passed on as well.
        d.color = L.colors.floor;
        Color(r, "color", p, d.color);
        return d;
    }

    WallDef ReadWall(const json& w, const std::string& p) {
        CheckKeys(w, p, {"from", "to", "thickness", "height"});
        WallDef d;
        const bool ok = Vec2(w, "from", p, d.from) & Vec2(w, "to", p, d.to);
        Number(w, "thickness", p, d.thickness, false, 0.05f, 5.0f);
        Number(w, "height", p, d.height, false, 0.2f, 10.0f);
        // Compared only when both ends were read; otherwise two defaults at the origin would be
        // reported as a wall without length. Anything shorter than 0.05 counts as one point.
        if (ok && glm::length(d.to - d.from) < 0.05f) Issue(p, "from and to are the same point");
        return d;
    }

    // The swing settings angleOffset, lerpFactor and speedFading must be written for every door,
    // even though DoorDef has defaults for them; only yaw and height may be left out.
    DoorDef ReadDoor(const json& o, const std::string& p) {
        CheckKeys(o, p, {"hinge", "width", "yaw", "height", "angleOffset", "lerpFactor", "speedFading"});
        DoorDef d;
        Vec2(o, "hinge", p, d.hinge);
        Number(o, "width", p, d.width, true, 0.5f, 6.0f);
        Number(o, "yaw", p, d.yaw, false, -360.0f, 360.0f);
        Number(o, "height", p, d.height, false, 0.5f, 6.0f);
        Number(o, "angleOffset", p, d.angleOffset, true, -180.0f, 180.0f);
        Number(o, "lerpFactor", p, d.lerpFactor, true, 0.0f, 100.0f);
        Number(o, "speedFading", p, d.speedFading, true, 0.0f, 1.0f);
        return d;
    }

    PuddleDef ReadPuddle(const json& o, const std::string& p) {
        CheckKeys(o, p, {"center", "size"});
        PuddleDef d;
        Vec2(o, "center", p, d.center);
        if (Vec2(o, "size", p, d.size) && (d.size.x <= 0 || d.size.y <= 0)) Issue(Join(p, "size"), "expected sizes above 0");
        return d;
    }

    CoinDef ReadCoin(const json& o, const std::string& p) {
        CheckKeys(o, p, {"position", "value"});
        CoinDef d;
        Vec2(o, "position", p, d.position);
        if (const auto v = o.find("value"); v != o.end()) {
            // The type test comes first, so a text never reaches get(), which would throw. A value
            // written 2.0 is refused too, because the parser stores it as a floating-point number.
            if (!v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > 1000)
                Issue(Join(p, "value"), "expected a whole number from 1 to 1000");
            else
                d.value = v->get<int>();
        }
        return d;
    }

    // Tag and list are checked for type only; which names are meaningful is not decided here.
    PickupDef ReadPickup(const json& o, const std::string& p) {
        CheckKeys(o, p, {"tag", "list", "position"});
        PickupDef d;
        String(o, "tag", p, d.tag);
        String(o, "list", p, d.list);
        Vec2(o, "position", p, d.position);
        return d;
    }

    SpawnDef ReadSpawn(const json& o, const std::string& p) {
        CheckKeys(o, p, {"position", "yaw", "vision"});
        SpawnDef d;
        Vec2(o, "position", p, d.position);
        Number(o, "yaw", p, d.yaw, false, -360.0f, 360.0f);
        if (const auto v = o.find("vision"); v != o.end()) {
            const std::string vp = Join(p, "vision");
            if (!Object(*v, vp)) return d;
            CheckKeys(*v, vp, {"cone", "circle", "seekCone"});
            // Set by the presence of the object, even an empty one, in which case the sizes stay
            // at their defaults.
            d.hasVision = true;
            // The pairs hold pointers into `d`, so copying them into the loop variables still
            // writes to the spawn itself.
            for (auto [key, cone] : {std::pair{"cone", &d.cone}, std::pair{"seekCone", &d.seekCone}})
                if (Vec2(*v, key, vp, *cone, false) && (cone->x <= 0.0f || cone->y <= 0.0f || cone->y > 20.0f))
                    Issue(Join(vp, key), "expected a half width above 0 and a depth above 0 and at most 20");
            d.hasSeekCone = v->contains("seekCone");
            // Has to follow the loop, when the file's cone is known. A cone of [3, 5] without a
            // seekCone gives (3, 5) for both, not the default for the second.
            if (!d.hasSeekCone) d.seekCone = d.cone;
            Number(*v, "circle", vp, d.circle, false, 0.1f, 10.0f);
        }
        return d;
    }

    DecorDef ReadDecoration(const json& o, const std::string& p) {
        CheckKeys(o, p, {"kind", "center", "size", "yaw", "color"});
        DecorDef d;
        std::string kind;
        // An unknown or missing kind leaves Furniture in place, but the issue raised with it keeps
        // the level from being released.
        if (String(o, "kind", p, kind)) {
            if (kind == "furniture") d.kind = DecorKind::Furniture;
            else if (kind == "plant") d.kind = DecorKind::Plant;
            else if (kind == "rug") d.kind = DecorKind::Rug;
            else Issue(Join(p, "kind"), "unknown kind \"" + kind + "\" (furniture, plant or rug)");
        }
        Vec2(o, "center", p, d.center);
        if (Vec3(o, "size", p, d.size) && (d.size.x <= 0 || d.size.y <= 0 || d.size.z <= 0))
            Issue(Join(p, "size"), "expected sizes above 0");
        Number(o, "yaw", p, d.yaw, false, -360.0f, 360.0f);
        Color(o, "color", p, d.color);
        return d;
    }
};

}  // namespace

std::string FormatIssue(const std::string& file, const LevelIssue& issue) {
    return issue.element.empty() ? file + ": " + issue.message : file + ": " + issue.element + ": " + issue.message;
}

// A wall from (0, 0) to (4, 0), 0.3 thick and 2.5 high, gets centre (2, 1.25, 0), half extents
// (2.15, 1.25, 0.15) and yaw 0. The minus sign on d.y matches yaw turning +x towards -z: a wall
// running to (0, -4) has yaw 90.
WallBox ToBox(const WallDef& w) {
    const glm::vec2 d = w.to - w.from;
    const float len = glm::length(d);
    const glm::vec2 mid = (w.from + w.to) * 0.5f;
    // The box's local x runs along the wall; it reaches half a thickness past both ends so
    // that walls meeting at a corner close it.
    const float yaw = glm::degrees(std::atan2(-d.y, d.x));
    return {{mid.x, w.height * 0.5f, mid.y}, {len * 0.5f + w.thickness * 0.5f, w.height * 0.5f, w.thickness * 0.5f}, yaw};
}

LevelParseResult ParseLevel(const std::string& text, const std::string& file) {
    LevelParseResult result;
    json doc;
    try {
        doc = engine::ReadJson(text, file);
    } catch (const engine::JsonError& e) {
        // The element is empty because the fault concerns the whole text, and FormatIssue then
        // leaves that part out. A line of 0 means no position is known, so none is printed.
        result.issues.push_back({"", "malformed JSON" +
                                         (e.line() ? " at line " + std::to_string(e.line()) + ", column " +
                                                         std::to_string(e.column())
                                                   : std::string()) +
                                         ": " + e.reason()});
        return result;
    }
    LevelData data;
    data.file = file;
    Reader reader;
    reader.Read(doc, data);
    result.issues = std::move(reader.issues);
    // The name is optional: without one, "Level2.json" becomes "Level2".
    if (data.name.empty()) data.name = std::filesystem::path(file).stem().string();
    // The one place where a level is released. `result.issues` must already hold the Reader's
    // list, or a faulty file would pass as valid.
    if (result.issues.empty()) result.level = std::move(data);
    return result;
}

LevelParseResult LoadLevelFile(const std::string& path) {
    // Messages carry the bare file name; the full path appears only when the file cannot be
    // opened.
    const std::string file = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LevelParseResult r;
        r.issues.push_back({"", "cannot be read (" + path + ")"});
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevel(text.str(), file);
}

// Takes the name without its extension, so "Level2" asks for "levels/Level2.json".
std::string LevelPath(const std::string& name) { return engine::Paths::Asset("levels/" + name + ".json"); }

}  // namespace app::level
