/*
 * Turns short distance formulas into sprite images packed in the UI atlas. A lookup by name goes
 * through a cache; on a miss Make picks the formulas, and Rasterise reserves an atlas region,
 * returns the sprite at once and leaves the painting to a closure that the texture runs later. The
 * formulas work in pixels from the sprite's centre, y upwards, and give a signed distance,
 * negative inside, which Cov turns into edge coverage. Shapes are joined with min and cut out with
 * max against a negated distance, and coloured layers are painted in list order.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "engine/render/Atlas.h"

namespace engine {

namespace {

using glm::vec2;
constexpr float kPi = std::numbers::pi_v<float>;

float Circle(vec2 p, float r) { return glm::length(p) - r; }
// Half extents b already include the corner radius r: {46, 46} with r 30 reaches 46 from the
// centre, and its straight edges run to 16. r must not exceed the smaller half extent.
float Box(vec2 p, vec2 b, float r) {
    const vec2 q = glm::abs(p) - b + vec2(r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A capsule: h is the position of the nearest point along a to b, clamped to the ends, which makes
// the ends round. a and b must differ, or the division is by zero.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Takes the nearest squared distance over the three edges and, separately, the smallest side test;
// that is positive only when p is on the inner side of all three. No two corners may coincide.
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    const vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // The winding sign lets corners be listed in either direction; "arrow" lists them
    // counter-clockwise and "play" clockwise.
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    const vec2 d = glm::min(glm::min(vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                            vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}
// Signed distance to a closed polygon (even-odd inside test).
float Polygon(vec2 p, const vec2* v, int n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
        // All three true or all three false means a horizontal ray from p crosses this edge, going
        // up or down, and each crossing flips inside and outside. Pairing >= with < counts a
        // corner shared by two edges once.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
    }
    return sign * std::sqrt(d);
}
// Ten corners 36 degrees apart, outer and inner radius in turn, starting from an outer one
// straight up.
float Star(vec2 p, float r, float inner) {
    vec2 v[10];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
        const float rr = i % 2 ? inner : r;
        v[i] = {rr * std::cos(a), rr * std::sin(a)};
    }
    return Polygon(p, v, 10);
}
// Works on a heart of unit scale, so the result is multiplied by size again; without that Cov
// would see distances far below a pixel and blur the whole shape.
float Heart(vec2 p, float size) {
    p /= size;
    p.x = std::abs(p.x);
    // The unit heart runs from its tip at y = 0 to about 1.1, so moving by 0.55 centres it
    // vertically.
    p.y += 0.55f;
    float d;
    if (p.y + p.x > 1.0f) {
        d = std::sqrt(glm::dot(p - vec2(0.25f, 0.75f), p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
        const vec2 a = p - vec2(0.0f, 1.0f);
        const float m = 0.5f * std::max(p.x + p.y, 0.0f);
        const vec2 b = p - vec2(m);
        d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b))) * ((p.x - p.y) < 0 ? -1.0f : 1.0f);
    }
    return d * size;
}
// Antialiasing over one pixel: d = -0.5 gives full coverage, 0 gives half and 0.5 gives none. A
// formula that is not scaled in pixels changes the width of this ramp.
float Cov(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A layer: shape distance and its colour; layers are composed over each other.
struct Layer {
    std::function<float(vec2)> sdf;
    Color color;
    float soft = 0.0f;  // > 0: alpha falls off over this many pixels outside the shape
};

// The returned sprite is usable for layout before any pixel exists, since its size, border and UVs
// do not depend on the painting. The closure copies the layers because it runs after the caller's
// list is gone.
SpritePtr Rasterise(const std::string& name, int w, int h, const std::vector<Layer>& layers, glm::vec4 border = {}) {
    Atlas& atlas = Atlas::Ui();
    const AtlasRegion r = atlas.Allocate(w, h);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = atlas.texture();
    sprite->size = {static_cast<float>(w), static_cast<float>(h)};
    sprite->border = border;
    if (!r.valid()) {
        // With no room in the atlas the sprite keeps its size and border but samples the single
        // white point, so it shows as a plain box.
        sprite->uvRect = glm::vec4(atlas.whiteUV(), 0, 0);
        return sprite;
    }
    // Painted when the atlas is first read (by the renderer): a run without a window never is.
    atlas.texture()->Defer([r, w, h, layers](Texture& tex) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Samples pixel centres: in a 128 wide sprite x runs from -63.5 to 63.5, symmetric
                // about 0.
                const vec2 p{static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f,
                             static_cast<float>(y) + 0.5f - static_cast<float>(h) * 0.5f};
                // Starts as white with zero alpha: it adds nothing to the first layer's colour,
                // and uncovered pixels beside a white shape stay white, so filtering across the
                // edge brings in no dark fringe.
                Color out{1, 1, 1, 0};
                for (const auto& l : layers) {
                    const float d = l.sdf(p);
                    // A soft layer fades linearly from the shape's edge to `soft` pixels outside
                    // it. For "dot" (radius 4, soft 27) a pixel 17.5 from the centre has d = 13.5
                    // and alpha 0.5.
                    const float a =
                        (l.soft > 0 ? std::clamp(1.0f - d / l.soft, 0.0f, 1.0f) * Cov(d - l.soft) : Cov(d)) * l.color.a;
                    if (a <= 0) continue;
                    // Straight-alpha "over".
                    const float oa = a + out.a * (1 - a);
                    const glm::vec3 rgb =
                        (glm::vec3(l.color) * a + glm::vec3(out) * out.a * (1 - a)) / std::max(oa, 1e-6f);
                    out = Color(rgb, oa);
                }
                tex.SetPixel(r.x + x, r.y + y, out);
            }
        }
    });
    Texture& tex = *atlas.texture();
    // SetPixel does not mark anything dirty, so the region is marked here, though its paint is
    // still pending.
    tex.MarkDirty(r.x, r.y, r.w, r.h);
    sprite->uvRect = atlas.UVRect(r);
    return sprite;
}

SpritePtr Make(std::string_view name) {
    const Color W{1, 1, 1, 1};
    const std::string n(name);
    if (n == "white") {
        Atlas& atlas = Atlas::Ui();
        auto s = std::make_shared<Sprite>();
        s->name = n;
        s->texture = atlas.texture();
        const vec2 uv = atlas.whiteUV();
        // A zero-sized rectangle makes every corner sample the same white point, whatever size the
        // quad is drawn at.
        s->uvRect = {uv.x, uv.y, 0, 0};
        s->size = {4, 4};
        return s;
    }
    if (n == "circle") return Rasterise(n, 128, 128, {{[](vec2 p) { return Circle(p, 62); }, W}});
    // Taking abs of a distance and subtracting 8 leaves a band 8 to each side of radius 54, so
    // from 46 to 62.
    if (n == "ring") return Rasterise(n, 128, 128, {{[](vec2 p) { return std::abs(Circle(p, 54)) - 8; }, W}});
    // A noise: a dot with two rings spreading from it.
    if (n == "noise")
        return Rasterise(n, 128, 128, {{[](vec2 p) {
                                            const float r = glm::length(p);
                                            return std::min({r - 13.0f, std::abs(r - 34.0f) - 6.0f, std::abs(r - 54.0f) - 5.0f});
                                        },
                                        W}});
    if (n == "dot") return Rasterise(n, 64, 64, {{[](vec2 p) { return Circle(p, 4); }, W, 27}});
    if (n == "shadow") return Rasterise(n, 64, 64, {{[](vec2 p) { return Circle(p, 12); }, W, 19}});
    // The borders of the stretchable shapes must cover the curved corners. Here the curve ends 48
    // - 16 = 32 pixels from the sprite's edge and the border is 40, so only straight parts
    // stretch.
    if (n == "rounded")
        return Rasterise(n, 96, 96, {{[](vec2 p) { return Box(p, {46, 46}, 30); }, W}}, {40, 40, 40, 40});
    if (n == "roundedSmall")
        return Rasterise(n, 48, 48, {{[](vec2 p) { return Box(p, {22, 22}, 12); }, W}}, {18, 18, 18, 18});
    if (n == "pill") return Rasterise(n, 128, 64, {{[](vec2 p) { return Box(p, {62, 30}, 30); }, W}}, {40, 30, 40, 30});
    if (n == "bar") return Rasterise(n, 64, 32, {{[](vec2 p) { return Box(p, {30, 14}, 14); }, W}}, {18, 15, 18, 15});
    // The upper point reaches 62 but the lower ones only about 50, so the star is moved down by 4
    // to look centred. Adding 1 to the distance shrinks it by a pixel.
    if (n == "star") return Rasterise(n, 128, 128, {{[](vec2 p) { return Star(p + vec2(0, 4), 62, 27) + 1.0f; }, W}});
    if (n == "triangle") return Rasterise(n, 128, 128, {{[](vec2 p) { return Triangle(p, {-56, -48}, {56, -48}, {0, 56}); }, W}});
    if (n == "arrow")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               const float head = Triangle(p, {-52, 4}, {52, 4}, {0, 60}) - 2.0f;
                               const float shaft = Box(p - vec2(0, -26), {17, 34}, 6);
                               return std::min(head, shaft);
                           },
                           W}});
    // The net -4 grows the triangle by 4 pixels and rounds its corners.
    if (n == "play") return Rasterise(n, 128, 128, {{[](vec2 p) { return Triangle(p, {-36, -52}, {-36, 52}, {54, 0}) + 2.0f - 6.0f; }, W}});
    if (n == "check")
        return Rasterise(n, 128, 128, {{[](vec2 p) { return std::min(Segment(p, {-42, 2}, {-12, -30}, 12), Segment(p, {-12, -30}, {44, 36}, 12)); }, W}});
    if (n == "cross")
        return Rasterise(n, 128, 128, {{[](vec2 p) { return std::min(Segment(p, {-38, -38}, {38, 38}, 12), Segment(p, {-38, 38}, {38, -38}, 12)); }, W}});
    if (n == "heart") return Rasterise(n, 128, 128, {{[](vec2 p) { return Heart(p, 92); }, W}});
    if (n == "footprint")
        return Rasterise(n, 64, 96,
                         {{[](vec2 p) {
                               // Ball of the foot and heel joined into a sole, three toes above.
                               float d = std::min(Circle(p - vec2(2, 6), 16), Circle(p - vec2(-1, -28), 12));
                               d = std::min(d, Box(p - vec2(0, -11), {12, 16}, 8));
                               d = std::min(d, Circle(p - vec2(-12, 30), 6.5f));
                               d = std::min(d, Circle(p - vec2(1, 35), 6.5f));
                               d = std::min(d, Circle(p - vec2(14, 30), 5.5f));
                               return d;
                           },
                           W}});
    if (n == "lock")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               const float body = Box(p - vec2(0, -20), {44, 36}, 10);
                               const vec2 q = p - vec2(0, 16);
                               float shackle = std::abs(Circle(q, 28)) - 8;
                               if (q.y < 0) shackle = std::max(shackle, std::abs(std::abs(q.x) - 28) - 8) ;
                               // A huge distance drops out of the min below, which removes this
                               // part of the shackle; the cut lies behind the body.
                               if (q.y < -20) shackle = 1e9f;
                               const float hole = std::min(Circle(p - vec2(0, -14), 9), Box(p - vec2(0, -30), {4, 12}, 3));
                               // The keyhole is cut after the union, so the shackle cannot fill
                               // it: a point 3 pixels inside the hole gets distance 3 and counts
                               // as outside.
                               return std::max(std::min(body, shackle), -hole);
                           },
                           W}});
    if (n == "gear")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               const float a = std::atan2(p.y, p.x);
                               // Eight teeth: the cosine is scaled and clamped so that tops and
                               // gaps are flat, and the outer radius moves between 39 and 57.
                               const float teeth = std::clamp(std::cos(8.0f * a) * 3.0f, -1.0f, 1.0f);
                               const float outer = glm::length(p) - (48 + 9 * teeth);
                               // `outer` is an offset along the radius, not a true distance; the
                               // factor 0.8 widens its edge ramp to 1.25 pixels.
                               return std::max(outer * 0.8f, -Circle(p, 18));
                           },
                           W}});
    if (n == "pause")
        return Rasterise(n, 128, 128, {{[](vec2 p) { return std::min(Box(p - vec2(-22, 0), {13, 44}, 6), Box(p - vec2(22, 0), {13, 44}, 6)); }, W}});
    if (n == "home")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               // A roof over a house with a door cut out.
                               const float roof = Triangle(p, {-56, 4}, {56, 4}, {0, 56}) - 2.0f;
                               const float body = Box(p - vec2(0, -24), {38, 32}, 5);
                               // Reaches y = -57, just past the floor at -56, so no sill is left
                               // under the door.
                               const float door = Box(p - vec2(0, -38), {11, 19}, 4);
                               return std::max(std::min(roof, body), -door);
                           },
                           W}});
    if (n == "restart")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               // Three quarters of a ring with an arrow head at its open end.
                               const float a = std::atan2(p.y, p.x);
                               float ring = std::abs(Circle(p, 38)) - 10;
                               // Opens the ring from about 11 to 80 degrees. Its end at 1.4
                               // radians has its middle near (6.5, 37.4), inside the arrow head,
                               // whose axis is y = 37.
                               if (a > 0.2f && a < 1.4f) ring = 1e9f;
                               const float head = Triangle(p, {-4, 62}, {-4, 12}, {30, 37}) - 1.0f;
                               return std::min(ring, head);
                           },
                           W}});
    if (n == "sadFace")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) { return Circle(p, 58); }, ColorRGB(0xFFC83D)},
                          {[](vec2 p) { return std::min(Circle(p - vec2(-20, 14), 8), Circle(p - vec2(20, 14), 8)); },
                           ColorRGB(0x3A2A1A)},
                          {[](vec2 p) {
                               // A frown: the upper part of a ring below the eyes.
                               const vec2 q = p - vec2(0, -40);
                               float d = std::abs(Circle(q, 26)) - 5;
                               // Keeps only the arc at least 8 above the ring's centre; below that
                               // line the distance turns positive.
                               if (q.y < 8) d = std::max(d, 8 - q.y);
                               return d;
                           },
                           ColorRGB(0x3A2A1A)},
                          {[](vec2 p) { return Circle(p - vec2(30, -2), 7); }, ColorRGB(0x3FB6FF)}});
    if (n == "callout")
        return Rasterise(n, 160, 128,
                         {{[](vec2 p) {
                               // A rounded speech bubble with its tail down on the left.
                               const float body = Box(p - vec2(0, 10), {74, 46}, 22);
                               // The tail's top edge at -30 lies inside the body, which ends at
                               // -36, so the two join without a seam.
                               const float tail = Triangle(p, {-40, -30}, {-10, -30}, {-46, -60}) - 1.0f;
                               return std::min(body, tail);
                           },
                           W}});
    if (n == "runner")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) {
                               // A running figure leaning forwards: head, body, arms and legs mid-stride.
                               float d = Circle(p - vec2(14, 40), 13);
                               // Limbs that meet share an end point, and the round caps close the
                               // joint.
                               d = std::min(d, Segment(p, {8, 22}, {-4, -12}, 9));
                               d = std::min(d, Segment(p, {6, 16}, {30, 4}, 6));
                               d = std::min(d, Segment(p, {30, 4}, {40, 16}, 6));
                               d = std::min(d, Segment(p, {6, 16}, {-18, 18}, 6));
                               d = std::min(d, Segment(p, {-18, 18}, {-30, 4}, 6));
                               d = std::min(d, Segment(p, {-4, -12}, {20, -30}, 7));
                               d = std::min(d, Segment(p, {20, -30}, {18, -56}, 7));
                               d = std::min(d, Segment(p, {-4, -12}, {-22, -34}, 7));
                               d = std::min(d, Segment(p, {-22, -34}, {-46, -40}, 7));
                               return d;
                           },
                           W}});
    if (n == "coin")
        return Rasterise(n, 128, 128,
                         {{[](vec2 p) { return Circle(p, 62); }, ColorRGB(0xC9821A)},
                          {[](vec2 p) { return Circle(p - vec2(0, 3), 58); }, ColorRGB(0xF5B431)},
                          {[](vec2 p) { return Circle(p - vec2(0, 3), 45); }, ColorRGB(0xE59C1E)},
                          {[](vec2 p) { return Circle(p - vec2(0, 1), 43); }, ColorRGB(0xFFCF45)},
                          {[](vec2 p) { return Star(p - vec2(0, 0), 28, 12.5f); }, ColorRGB(0xE59C1E)},
                          {[](vec2 p) { return Segment(p, {-30, 30}, {-14, 44}, 5); }, Color(1, 1, 1, 0.55f)}});
    // Goes through the cache, so unknown names share the one white sprite.
    return Sprites::Get("white");
}

}  // namespace

// Each name is drawn at most once and its sprite is held until the program ends, so repeated calls
// return the same pointer.
SpritePtr Sprites::Get(std::string_view name) {
    static std::map<std::string, SpritePtr, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    SpritePtr s = Make(name);
    // Inserted only after Make, which may itself call Get and add "white" first.
    cache.emplace(std::string(name), s);
    return s;
}

}  // namespace engine
