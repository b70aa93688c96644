#include "app/level/HouseGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/nav/NavMeshData.h"

namespace app::level {

using Json = nlohmann::ordered_json;

namespace {

// A doorway: the gap between two wall ends (their boxes reach half a thickness into it) and the
// door that fills it, as in the hand-made levels.
constexpr double kDoorway = 3.5;
constexpr double kDoorWidth = 3.2;

// The player's seeker looks farther than the AI seeker (whose cone stays the game's default):
// the far edge's half width, and the range of depths a house draws from (with the noise marker
// to walk by, the novice seeker won about a fifth of its games with a cone 7 deep, about half
// with one 9 deep).
constexpr double kSeekConeHalfWidth = 3.1, kSeekConeNear = 8.5, kSeekConeFar = 9.8;

// splitmix64: the same numbers on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

private:
    std::uint64_t state_;
};

// Hundredths, and never a negative zero: the text is the same wherever it is written.
double R(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

struct Rect {
    double x0, z0, x1, z1;
    bool Overlaps(const Rect& o, double gap = 0.0) const {
        return x0 - gap < o.x1 && o.x0 < x1 + gap && z0 - gap < o.z1 && o.z0 < z1 + gap;
    }
    double Distance(double x, double z) const {
        const double dx = std::max({x0 - x, 0.0, x - x1}), dz = std::max({z0 - z, 0.0, z - z1});
        return std::sqrt(dx * dx + dz * dz);
    }
    double cx() const { return (x0 + x1) * 0.5; }
    double cz() const { return (z0 + z1) * 0.5; }
};

struct Palette {
    const char* floor;
    const char* wall;
    const char* door;
    const char* puddle;
    const char* coin;
    const char* hallway;
    const char* plant;
    std::vector<std::string> rooms, furniture, rugs;
};

const std::vector<Palette>& Palettes() {
    static const std::vector<Palette> palettes = {
        {"#efe3cf", "#fbf7f0", "#c98a5b", "#5aa9f0", "#ffd029", "#e8d8bd", "#5cb85c",
         {"#f5d6de", "#f3e7c4", "#d9eed9", "#d3e8f5", "#e6dcf2", "#fbe2c8", "#f0d9c8", "#dcefe9", "#f6e3d3"},
         {"#f2a7b8", "#b98b62", "#7fb3d5", "#a67c52", "#9fd3a8", "#c9a27e", "#8d6e63", "#f4a261"},
         {"#e58fa6", "#e9c46a", "#8ecae6", "#ffd6a5"}},
        {"#e7e1d5", "#f7f4ee", "#8a6a4f", "#4f9de0", "#ffc93c", "#ddd3c2", "#4caf50",
         {"#cfe3f2", "#d8e8d0", "#efd9c3", "#e3d4ec", "#f2e2b8", "#d6ecea", "#ecd2cf", "#dfe6c9", "#e9dcc9"},
         {"#6d8fb3", "#b5838d", "#8c6a4f", "#a3b18a", "#588157", "#d4a373", "#7d6b91", "#bc6c25"},
         {"#a8dadc", "#f1c0a0", "#cdb4db", "#b7e4c7"}},
        {"#f4ead8", "#fffaf2", "#b5651d", "#62b6f0", "#ffd447", "#eadcc2", "#6ab04c",
         {"#ffe0e6", "#fff1c1", "#d7f2d7", "#d6ecff", "#efe0ff", "#ffe6cc", "#e6f7f2", "#fbe7d9", "#f1f1d4"},
         {"#ff8fab", "#ffb703", "#8ecae6", "#fb8500", "#90be6d", "#c08552", "#a06cd5", "#e76f51"},
         {"#ffafcc", "#bde0fe", "#ffd6a5", "#caffbf"}},
        {"#e4ddd1", "#f3f0ea", "#6f4e37", "#4a90c9", "#f9c74f", "#d7cdbd", "#43aa8b",
         {"#d9d4e7", "#e8dcc8", "#cfe1d4", "#dbe4ee", "#eed7d3", "#e4e9cf", "#d5e6e6", "#efe3cf", "#e2d6e9"},
         {"#577590", "#8d6346", "#b56576", "#6b705c", "#a5a58d", "#9c6644", "#4d908e", "#cb997e"},
         {"#ddbea9", "#b7b7a4", "#a5c8e1", "#e5989b"}},
        {"#f1e6d6", "#fdf8f1", "#9c5b3b", "#58a6e8", "#ffcf33", "#e6d6bf", "#52b788",
         {"#fde2e4", "#e2ece9", "#fff1e6", "#dfe7fd", "#f0efeb", "#fad2e1", "#eae4e9", "#d8f3dc", "#fbe8c8"},
         {"#e07a5f", "#81b29a", "#3d405b", "#f2cc8f", "#c38e70", "#9d8189", "#6d597a", "#b08968"},
         {"#f4acb7", "#cddafd", "#f2cc8f", "#b8e0d2"}},
    };
    return palettes;
}

const std::vector<std::string>& RoomNames() {
    static const std::vector<std::string> names = {"Bedroom",  "Living room", "Kitchen", "Bathroom",   "Study",
                                                   "Playroom", "Dining room", "Laundry", "Guest room", "Den",
                                                   "Nursery",  "Pantry",      "Library", "Music room"};
    return names;
}

struct Room {
    std::string name;
    Rect area;    // the floor rectangle
    Rect inner;   // inside its walls
    int side;     // +1 above the hallway, -1 below
    std::string color;
};

// One house in local coordinates (the hallway runs along x); turned a quarter at the end when
// the plan says so.
class Planner {
public:
    Planner(std::uint64_t seed, int attempt) : rng_(seed * 0x2545f4914f6cdd1dull + static_cast<std::uint64_t>(attempt) * 0x9e3779b97f4a7c15ull + 1) {}

    Json Build() {
        const Palette& pal = Palettes()[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(Palettes().size()) - 1))];
        // Big houses of many rooms: the screen shows a small part of them, and the seeker has
        // ground to search.
        const int total = rng_.Int(7, 9);
        const int top = rng_.Chance(0.5) ? (total + 1) / 2 : total / 2;
        const int bottom = total - top;
        const int widest = std::max(top, bottom);
        const int minW = std::max(36, static_cast<int>(std::ceil(6.5 * widest / 2.0)) * 2);
        W_ = 2.0 * rng_.Int(minW / 2, 24);
        D_ = 2.0 * rng_.Int(15, 19);
        h_ = rng_.Chance(0.5) ? 2.0 : 2.5;
        // The hallway runs up the portrait screen: looking along it shows little of the rooms
        // on its sides, as the hand-made Level3's corridor does.
        transpose_ = true;
        const double hw = W_ / 2, hd = D_ / 2;

        std::vector<std::string> names = RoomNames();
        for (std::size_t i = names.size() - 1; i > 0; --i)
            std::swap(names[i], names[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(i)))]);
        std::vector<std::string> tints = pal.rooms;
        for (std::size_t i = tints.size() - 1; i > 0; --i)
            std::swap(tints[i], tints[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(i)))]);

        // Rooms: each row is cut into rooms at least 6 wide.
        for (int side : {1, -1}) {
            const int n = side > 0 ? top : bottom;
            std::vector<double> weights(static_cast<std::size_t>(n));
            double sum = 0;
            for (double& w : weights) sum += (w = rng_.Uniform(0.5, 1.5));
            const double extra = W_ - 6.0 * n;
            double x = -hw;
            for (int i = 0; i < n; ++i) {
                double x1 = i == n - 1 ? hw : std::round((x + 6.0 + extra * weights[static_cast<std::size_t>(i)] / sum) * 2.0) / 2.0;
                const double z0 = side > 0 ? h_ : -hd, z1 = side > 0 ? hd : -h_;
                Room r;
                r.name = names[rooms_.size()];
                r.area = {x, z0, x1, z1};
                r.inner = {x + 0.3, z0 + 0.3, x1 - 0.3, z1 - 0.3};
                r.side = side;
                r.color = tints[rooms_.size() % tints.size()];
                rooms_.push_back(r);
                x = x1;
            }
        }

        // Walls: the outside, the hallway's two sides with one opening per room, the walls
        // between neighbours (half of them with a second way through).
        const double ox = hw - 0.15, oz = hd - 0.15;
        Wall(-ox, -oz, ox, -oz);
        Wall(-ox, oz, ox, oz);
        Wall(-ox, -oz, -ox, oz);
        Wall(ox, -oz, ox, oz);
        for (int side : {1, -1}) {
            const double z = side * h_;
            double from = -ox;
            for (const Room& r : rooms_) {
                if (r.side != side) continue;
                // Most doorways open at the room's end nearest the spawns, so that a hider has
                // a way out of the hallway within the hide phase's few seconds.
                const double lo = r.area.x0 + 1.6, hi = r.area.x1 - 1.6 - kDoorway;
                double at = rng_.Uniform(lo, hi);
                if (rng_.Chance(0.75)) {
                    if (r.area.x0 < -kDoorway / 2 && r.area.x1 > kDoorway / 2) at = -kDoorway / 2;
                    else at = r.area.x1 <= 0 ? hi - rng_.Uniform(0.0, 1.0) : lo + rng_.Uniform(0.0, 1.0);
                }
                const double o0 = std::round(std::clamp(at, lo, hi) * 2.0) / 2.0, o1 = o0 + kDoorway;
                Wall(from, z, o0, z);
                from = o1;
                keepOut_.push_back({o0 - 0.6, side > 0 ? z : z - kDoorWidth - 0.2, o1 + 0.6, side > 0 ? z + kDoorWidth + 0.2 : z});
                // Few swinging doors: a pushed door is a noise the seeker walks to.
                if (rng_.Chance(0.2)) doors_.push_back({o0 + 0.15, z, false});
                doorways_.push_back({(o0 + o1) / 2, z});
            }
            Wall(from, z, ox, z);
        }
        if (doors_.empty()) {
            const auto& [dx, dz] = doorways_[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(doorways_.size()) - 1))];
            doors_.push_back({dx - kDoorWidth / 2, dz, false});
        }
        for (std::size_t i = 0; i + 1 < rooms_.size(); ++i) {
            const Room& a = rooms_[i];
            if (rooms_[i + 1].side != a.side) continue;
            const double x = a.area.x1;
            const double z0 = a.side > 0 ? h_ : -oz, z1 = a.side > 0 ? oz : -h_;
            // A second way out of every room, through its neighbour: a hider slips away instead
            // of being cornered.
            {
                const double p0 =
                    std::round(rng_.Uniform(std::min(z0, z1) + 1.5, std::max(z0, z1) - 1.5 - kDoorway) * 2.0) / 2.0;
                const double p1 = p0 + kDoorway;
                Wall(x, z0, x, p0);
                Wall(x, p1, x, z1);
                keepOut_.push_back({x - 2.3, p0 - 0.6, x + 2.3, p1 + 0.6});
            }
        }

        // The spawns: the seeker at the origin looking down the hallway, the player's hider
        // 3.5 behind it (out of its sight, facing the other way down the hallway), the others
        // spread along the hallway.
        spawns_ = {{0.0, 0.0, -90.0}, {3.5, 0.0, 90.0}};
        const double lane = (h_ - 1.0) * 0.5;
        for (double x : {-3.5, -7.5, 7.5, 11.0}) {
            const double sx = std::abs(x) < 4 ? x : x + rng_.Uniform(-0.5, 0.5);
            spawns_.push_back({sx, rng_.Uniform(-lane, lane), sx < 0 ? -90.0 : 90.0});
        }

        for (Room& r : rooms_) Furnish(r, pal);

        // Two puddles in the hallway, in front of the doorways farthest from the spawns: trails
        // rather than traps, on ways that few hiders take.
        std::vector<std::pair<double, double>> far = doorways_;
        std::sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return std::abs(a.first) > std::abs(b.first); });
        far.resize(std::max<std::size_t>(2, far.size() / 2));
        const int puddles = 2;
        for (int k = 0, tries = 0; k < puddles && tries < 30; ++tries) {
            const auto& [dx, dz] = far[static_cast<std::size_t>(rng_.Int(0, static_cast<int>(far.size()) - 1))];
            const double sx = R(rng_.Uniform(1.6, 2.6)), sz = R(rng_.Uniform(1.2, std::min(2.0, 2 * h_ - 1.0)));
            const double cx = R(dx + rng_.Uniform(-0.5, 0.5));
            const double cz = R(dz > 0 ? h_ - 0.15 - sz / 2 : -h_ + 0.15 + sz / 2);
            const Rect p{cx - sx / 2, cz - sz / 2, cx + sx / 2, cz + sz / 2};
            bool clear = true;
            for (const auto& s : spawns_) clear = clear && p.Distance(s[0], s[1]) > 1.0;
            for (const Rect& q : puddles_) clear = clear && !p.Overlaps(q, 0.5);
            if (!clear) continue;
            puddles_.push_back(p);
            ++k;
        }

        // Coins: some along the hallway, two or three per room (25 at most); the pickups in the rooms.
        const int hallCoins = rng_.Int(3, 5);
        for (int k = 0, tries = 0; k < hallCoins && tries < 40; ++tries) {
            const double x = rng_.Uniform(-hw + 1.5, hw - 1.5), z = rng_.Uniform(-h_ + 0.9, h_ - 0.9);
            bool clear = true;
            for (const auto& s : spawns_) clear = clear && std::hypot(s[0] - x, s[1] - z) > 1.2;
            if (!clear || !Free(x, z)) continue;
            coins_.push_back({R(x), R(z), 1.0});
            ++k;
        }
        for (const Room& r : rooms_) {
            const int n = rng_.Int(2, 3);
            for (int k = 0; k < n && coins_.size() < 25; ++k)
                if (auto p = Spot(r)) coins_.push_back({(*p)[0], (*p)[1], static_cast<double>(rng_.Chance(0.25) ? rng_.Int(2, 3) : 1)});
        }
        std::vector<std::pair<const char*, const char*>> pickups;
        const int speeds = rng_.Int(2, 3);
        for (int k = 0; k < speeds; ++k) pickups.emplace_back("AdSpeed", "AdSpeeds");
        pickups.emplace_back("AdShield", "adsHiderPower");
        pickups.emplace_back("AdBoots", "adsHiderPower");
        pickups.emplace_back("AdSeeAll", "adsSeekerPower");
        Json pickupList = Json::array();
        for (const auto& [tag, list] : pickups) {
            // A room with space left for it, from a random one on.
            const std::size_t first = static_cast<std::size_t>(rng_.Int(0, static_cast<int>(rooms_.size()) - 1));
            for (std::size_t k = 0; k < rooms_.size(); ++k)
                if (auto p = Spot(rooms_[(first + k) % rooms_.size()])) {
                    pickupList.push_back(Json{{"tag", tag}, {"list", list}, {"position", Point((*p)[0], (*p)[1])}});
                    break;
                }
        }

        const double seekDepth = R(rng_.Uniform(kSeekConeNear, kSeekConeFar));

        // The file.
        Json doc;
        doc["duration"] = 75 + 5 * rng_.Int(0, 3);
        doc["floor"] = Json{{"size", transpose_ ? Json{D_, W_} : Json{W_, D_}}, {"color", pal.floor}};
        doc["colors"] = Json{{"wall", pal.wall}, {"door", pal.door}, {"puddle", pal.puddle}, {"coin", pal.coin}};
        Json rooms = Json::array();
        rooms.push_back(RoomJson("Hallway", {-hw, -h_, hw, h_}, pal.hallway));
        for (const Room& r : rooms_) rooms.push_back(RoomJson(r.name, r.area, r.color));
        doc["rooms"] = rooms;
        doc["walls"] = walls_;
        Json doors = Json::array();
        for (const auto& d : doors_)
            doors.push_back(Json{{"hinge", Point(d.x, d.z)}, {"width", kDoorWidth}, {"yaw", transpose_ ? -90 : 0},
                                 {"angleOffset", 70}, {"lerpFactor", 8}, {"speedFading", 0.96}});
        doc["doors"] = doors;
        Json puddleList = Json::array();
        for (const Rect& p : puddles_)
            puddleList.push_back(Json{{"center", Point(p.cx(), p.cz())}, {"size", Size(p.x1 - p.x0, p.z1 - p.z0)}});
        doc["puddles"] = puddleList;
        Json coinList = Json::array();
        for (const auto& c : coins_) coinList.push_back(Json{{"position", Point(c[0], c[1])}, {"value", static_cast<int>(c[2])}});
        doc["coins"] = coinList;
        doc["pickups"] = pickupList;
        Json spawnList = Json::array();
        for (const auto& s : spawns_) {
            // Yaw θ faces (sin θ, cos θ) in (x, z); with x and z swapped it faces yaw 90 - θ.
            const double yaw = transpose_ ? 90.0 - s[2] : s[2];
            Json spawn{{"position", Point(s[0], s[1])}, {"yaw", R(yaw > 180 ? yaw - 360 : yaw)}};
            if (spawnList.empty()) spawn["vision"] = Json{{"seekCone", Json{kSeekConeHalfWidth, seekDepth}}};
            spawnList.push_back(std::move(spawn));
        }
        doc["spawns"] = spawnList;
        doc["decorations"] = decorations_;
        return doc;
    }

private:
    struct DoorAt {
        double x, z;
        bool unused;
    };

    Json Point(double x, double z) const { return transpose_ ? Json{R(z), R(x)} : Json{R(x), R(z)}; }
    Json Size(double sx, double sz) const { return transpose_ ? Json{R(sz), R(sx)} : Json{R(sx), R(sz)}; }
    Json RoomJson(const std::string& name, const Rect& a, const std::string& color) const {
        const Json lo = Point(a.x0, a.z0), hi = Point(a.x1, a.z1);
        return Json{{"name", name}, {"min", lo}, {"max", hi}, {"color", color}};
    }

    void Wall(double x0, double z0, double x1, double z1) {
        if (std::hypot(x1 - x0, z1 - z0) < 0.2) return;
        walls_.push_back(Json{{"from", Point(x0, z0)}, {"to", Point(x1, z1)}});
    }

    // No solid piece within reach of a character at (x, z).
    bool Free(double x, double z, double clearance = 0.9) const {
        for (const Rect& s : solids_)
            if (s.Distance(x, z) < clearance) return false;
        for (const auto& c : coins_)
            if (std::hypot(c[0] - x, c[1] - z) < 1.2) return false;
        for (const auto& p : spots_)
            if (std::hypot(p[0] - x, p[1] - z) < 1.2) return false;
        return true;
    }

    // A free point in the room for a coin or a pickup.
    std::optional<std::array<double, 2>> Spot(const Room& r) {
        for (int tries = 0; tries < 40; ++tries) {
            const double x = rng_.Uniform(r.inner.x0 + 0.7, r.inner.x1 - 0.7), z = rng_.Uniform(r.inner.z0 + 0.7, r.inner.z1 - 0.7);
            if (!Free(x, z)) continue;
            spots_.push_back({R(x), R(z)});
            return spots_.back();
        }
        return std::nullopt;
    }

    bool Placeable(const Rect& p) const {
        if (p.x0 < -W_ / 2 || p.x1 > W_ / 2) return false;
        for (const Rect& k : keepOut_)
            if (p.Overlaps(k)) return false;
        for (const Rect& s : solids_)
            if (p.Overlaps(s, 1.1)) return false;
        return true;
    }

    void Solid(const char* kind, const Rect& p, double height, const std::string& color) {
        solids_.push_back(p);
        decorations_.push_back(Json{{"kind", kind}, {"center", Point(p.cx(), p.cz())},
                                    {"size", transpose_ ? Json{R(p.z1 - p.z0), R(height), R(p.x1 - p.x0)}
                                                        : Json{R(p.x1 - p.x0), R(height), R(p.z1 - p.z0)}},
                                    {"yaw", 0}, {"color", color}});
    }

    void Furnish(const Room& r, const Palette& pal) {
        const Rect& in = r.inner;
        // Against the walls: beds, cupboards, shelves, counters.
        const int pieces = rng_.Int(2, 4);
        for (int k = 0, tries = 0; k < pieces && tries < 40; ++tries) {
            const int wall = rng_.Int(0, 3);
            const double len = R(rng_.Uniform(1.2, 3.4)), depth = R(rng_.Uniform(0.7, 1.5));
            const double height = R(rng_.Chance(0.4) ? rng_.Uniform(1.4, 1.9) : rng_.Uniform(0.6, 1.1));
            Rect p{};
            if (wall < 2) {  // along x, at the far or near wall
                const double x = rng_.Uniform(in.x0, in.x1 - len);
                const double z = wall == 0 ? in.z1 - depth : in.z0;
                p = {x, z, x + len, z + depth};
            } else {
                const double z = rng_.Uniform(in.z0, in.z1 - len);
                const double x = wall == 2 ? in.x0 : in.x1 - depth;
                p = {x, z, x + depth, z + len};
            }
            p = {R(p.x0), R(p.z0), R(p.x1), R(p.z1)};
            if (p.x0 < in.x0 - 0.01 || p.x1 > in.x1 + 0.01 || p.z0 < in.z0 - 0.01 || p.z1 > in.z1 + 0.01 || !Placeable(p)) continue;
            Solid("furniture", p, height, rng_.Pick(pal.furniture));
            ++k;
        }
        // A piece standing free in the room: a table, a sofa, a shelf to duck behind.
        if (rng_.Chance(0.7))
            for (int tries = 0; tries < 20; ++tries) {
                const double sx = R(rng_.Uniform(1.0, 3.0)), sz = R(rng_.Uniform(0.8, 2.0));
                const double x = R(rng_.Uniform(in.x0 + 1.4, in.x1 - 1.4 - sx)), z = R(rng_.Uniform(in.z0 + 1.4, in.z1 - 1.4 - sz));
                const Rect p{x, z, R(x + sx), R(z + sz)};
                if (in.x1 - 1.4 - sx <= in.x0 + 1.4 || in.z1 - 1.4 - sz <= in.z0 + 1.4 || !Placeable(p)) continue;
                Solid("furniture", p, R(rng_.Uniform(0.6, 1.6)), rng_.Pick(pal.furniture));
                break;
            }
        // Plants in corners.
        const int plants = rng_.Int(0, 2);
        for (int k = 0; k < plants; ++k) {
            const bool east = rng_.Chance(0.5), north = rng_.Chance(0.5);
            const double x = east ? in.x1 - 0.5 : in.x0 + 0.5, z = north ? in.z1 - 0.5 : in.z0 + 0.5;
            const Rect p{R(x - 0.45), R(z - 0.45), R(x + 0.45), R(z + 0.45)};
            if (Placeable(p)) Solid("plant", p, 1.4, pal.plant);
        }
        // A rug in the middle.
        if (rng_.Chance(0.8)) {
            const double sx = R((in.x1 - in.x0) * rng_.Uniform(0.35, 0.6)), sz = R((in.z1 - in.z0) * rng_.Uniform(0.3, 0.5));
            decorations_.push_back(Json{{"kind", "rug"}, {"center", Point(R(in.cx()), R(in.cz()))},
                                        {"size", transpose_ ? Json{sz, 0.02, sx} : Json{sx, 0.02, sz}},
                                        {"yaw", 0}, {"color", rng_.Pick(pal.rugs)}});
        }
    }

    Rng rng_;
    double W_ = 36, D_ = 28, h_ = 2;
    bool transpose_ = false;
    std::vector<Room> rooms_;
    std::vector<Rect> keepOut_, solids_, puddles_;
    std::vector<DoorAt> doors_;
    std::vector<std::pair<double, double>> doorways_;
    std::vector<std::array<double, 3>> spawns_, coins_;
    std::vector<std::array<double, 2>> spots_;
    Json walls_ = Json::array(), decorations_ = Json::array();
};

// One element per line, as the shipped levels are written.
std::string Write(const Json& doc) {
    std::string out = "{\n";
    bool firstKey = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        out += firstKey ? " " : ",\n ";
        firstKey = false;
        out += Json(it.key()).dump() + ": ";
        if (!it->is_array()) {
            out += it->dump();
            continue;
        }
        out += "[";
        for (std::size_t i = 0; i < it->size(); ++i) out += (i ? ",\n  " : "\n  ") + (*it)[i].dump();
        out += it->empty() ? "]" : "\n ]";
    }
    return out + "\n}\n";
}

}  // namespace

std::string HouseGenerator::Plan(std::uint64_t seed, int attempt) { return Write(Planner(seed, attempt).Build()); }

HouseGenerator::Result HouseGenerator::Generate(std::uint64_t seed) {
    Result result;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string text = Plan(seed, attempt);
        const std::string file = "seed " + std::to_string(seed);
        const CheckedLevel checked = CheckLevel(ParseLevel(text, file), file);
        if (checked.level) {
            result.text = std::move(text);
            result.attempt = attempt;
            return result;
        }
        result.refused.push_back("seed " + std::to_string(seed) + ": sub-seed " + std::to_string(attempt) +
                                 " refused (" + std::to_string(checked.issues.size()) + " problem" +
                                 (checked.issues.size() == 1 ? "" : "s") + ", first " +
                                 FormatIssue("the house", checked.issues.front()) + ")");
    }
    return result;
}

int GenerateLevelFile(std::uint64_t seed, const std::string& out, std::FILE* log) {
    const HouseGenerator::Result r = HouseGenerator::Generate(seed);
    for (const std::string& line : r.refused) std::fprintf(log, "%s; trying the next sub-seed\n", line.c_str());
    if (r.text.empty()) {
        std::fprintf(stderr, "hideandseek: --generate-level: seed %llu: no valid house in %d sub-seeds; nothing written\n",
                     static_cast<unsigned long long>(seed), HouseGenerator::kAttempts);
        return 1;
    }
    // Written beside the target and moved over it: a reader never sees half a file.
    const std::string tmp = out + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << r.text;
        f.close();
        if (!f) {
            std::fprintf(stderr, "hideandseek: --generate-level: cannot write '%s'\n", tmp.c_str());
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "hideandseek: --generate-level: cannot write '%s': %s\n", out.c_str(), ec.message().c_str());
        std::filesystem::remove(tmp, ec);
        return 1;
    }
    std::fprintf(log, "%s: seed %llu, sub-seed %d, passes the checks\n", out.c_str(), static_cast<unsigned long long>(seed),
                 r.attempt);
    return 0;
}

}  // namespace app::level
