#include "app/autoplay/ScreenSight.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace app::autoplay {

namespace {

constexpr double kNever = -1e9;
constexpr float kArrowStep = 15.0f;  // degrees: how finely a person reads the arrow's direction
constexpr float kPastEdge = 3.0f;    // how far past the screen's edge the arrow puts the seeker
constexpr float kDegrees = 57.29578f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Where the ray through screen point `s` meets the floor; false when it does not.
bool Ground(const engine::Camera& camera, glm::vec2 s, glm::vec3& at) {
    const engine::Ray ray = camera.ScreenPointToRay(s);
    if (ray.direction.y > -1e-4f) return false;
    at = ray.GetPoint(-ray.origin.y / ray.direction.y);
    at.y = 0.0f;
    return true;
}

}  // namespace

void ScreenSight::Reset() {
    _seen.clear();
    _known = Snapshot{};
    _lastSeen.fill(kNever);
    _last.fill(Glimpse{});
}

bool ScreenSight::OnScreen(const engine::Camera& camera, const glm::vec3& ground) {
    // A character is taken in by its body, about a unit above its feet.
    const glm::vec3 s = camera.WorldToScreenPoint(ground + glm::vec3(0.0f, 1.0f, 0.0f));
    return s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= static_cast<float>(camera.pixelWidth()) &&
           s.y <= static_cast<float>(camera.pixelHeight());
}

glm::vec3 ScreenSight::ReadArrow(const engine::Camera& camera, const engine::RectTransform& arrow, glm::vec2 start,
                                 const glm::vec3& self) {
    // The arrow is drawn pointing up and turned by its angle; its direction read to the nearest step.
    const glm::vec3 up = arrow.transform()->localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    float heading = std::atan2(up.y, up.x) * kDegrees;
    heading = std::round(heading / kArrowStep) * kArrowStep / kDegrees;
    const glm::vec2 dir{std::cos(heading), std::sin(heading)};
    // From `start` along that direction to the screen's edge.
    const auto w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    const glm::vec2 from{std::clamp(start.x, 0.0f, w), std::clamp(start.y, 0.0f, h)};
    float reach = 1e9f;
    if (dir.x > 1e-4f) reach = std::min(reach, (w - from.x) / dir.x);
    if (dir.x < -1e-4f) reach = std::min(reach, -from.x / dir.x);
    if (dir.y > 1e-4f) reach = std::min(reach, (h - from.y) / dir.y);
    if (dir.y < -1e-4f) reach = std::min(reach, -from.y / dir.y);
    glm::vec3 edge;
    if (!Ground(camera, from + dir * reach, edge)) {
        // The edge shows sky: the seeker is somewhere that way, far.
        glm::vec3 near;
        if (!Ground(camera, from + dir * std::min(reach, 50.0f), near)) return self;
        edge = near;
    }
    glm::vec3 away = edge - self;
    away.y = 0.0f;
    const float length = FlatDistance(edge, self);
    if (length < 1e-3f) return self;
    // "Past the edge": about as far as the edge is, in whole units, and a little more.
    return self + away / length * (std::round(length) + kPastEdge);
}

bool ScreenSight::ReadEdgeMarker(const engine::Camera& camera, glm::vec2 marker, glm::vec3& from, glm::vec3& guess) {
    // The marker stands where the line from the screen's middle to what it marks leaves the
    // screen: that line on the floor, its heading read to the nearest step, from the floor under
    // the middle to a little past the floor under the marker.
    const glm::vec2 middle{static_cast<float>(camera.pixelWidth()) / 2.0f, static_cast<float>(camera.pixelHeight()) / 2.0f};
    glm::vec3 at;
    if (!Ground(camera, middle, from) || !Ground(camera, marker, at)) return false;
    const float length = FlatDistance(at, from);
    if (length < 1e-3f) return false;
    float heading = std::atan2(at.z - from.z, at.x - from.x) * kDegrees;
    heading = std::round(heading / kArrowStep) * kArrowStep / kDegrees;
    guess = from + glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * (std::round(length) + kPastEdge);
    return true;
}

void ScreenSight::Look(const Game::LevelView& level, const engine::Camera* camera, const Game::UI::GameHud* hud,
                       std::size_t self, double now, double lag) {
    Snapshot shot;
    shot.time = now;
    const std::size_t count = std::min(level.Units.size(), kMaxUnits);
    for (std::size_t i = 0; i < count; ++i) {
        const Game::UnitView* unit = level.Units[i];
        Glimpse& g = shot.units[i];
        g.position = unit->transform()->position();
        // A hider that has turned invisible shows nothing on screen until it is caged.
        const bool shows = unit->IsVissible() || unit->IsCaught();
        g.seen = i == self || (camera && shows && OnScreen(*camera, g.position));
        g.caught = g.seen && unit->IsCaught();
        if (!g.seen) g.position = glm::vec3(0.0f);
    }
    const engine::RectTransform* arrow = hud ? hud->TrRadarIcon : nullptr;
    if (camera && arrow && arrow->gameObject()->activeInHierarchy() && self < count) {
        // The seeker arrow is read from the player's character.
        const glm::vec3 me = shot.units[self].position;
        const glm::vec3 at = camera->WorldToScreenPoint(me);
        shot.arrow = true;
        shot.arrowGuess = ReadArrow(*camera, *arrow, {at.x, at.y}, me);
    }
    const engine::RectTransform* noise = hud ? hud->TrNoiseMarker : nullptr;
    if (camera && noise && noise->gameObject()->activeInHierarchy() && self < count) {
        const glm::vec3 marker = noise->position();  // screen pixels
        const engine::RectTransform* pointer = hud->TrNoiseArrow;
        shot.noise = true;
        shot.noiseOnSpot = !pointer || !pointer->gameObject()->activeInHierarchy();
        if (shot.noiseOnSpot) shot.noise = Ground(*camera, {marker.x, marker.y}, shot.noiseGuess);
        else shot.noise = ReadEdgeMarker(*camera, {marker.x, marker.y}, shot.noiseFrom, shot.noiseGuess);
    }
    _seen.push_back(shot);
    // Take in the newest look that is at least `lag` old; never an older one than taken in before.
    const double upTo = now - lag;
    while (_seen.size() >= 2 && _seen[1].time <= upTo) _seen.pop_front();
    if (_seen.front().time <= upTo && _seen.front().time > _known.time) {
        _known = _seen.front();
        for (std::size_t i = 0; i < kMaxUnits; ++i)
            if (_known.units[i].seen) _lastSeen[i] = _known.time, _last[i] = _known.units[i];
    }
    // The player's own character is followed without delay: the stick steers it.
    if (self < count) _known.units[self] = shot.units[self];
}

}  // namespace app::autoplay
