/*
 * Places a marker on each tick in one of two modes fixed at construction: an arrow towards the
 * unit at Units[0], or a marker for the last accepted noise. Show turns the marker's half size
 * into screen limits and subscribes the handlers that Hide removes. Both modes project a world
 * point through the camera and give it to PlaceArrow, which decides whether it lies outside the
 * limits. In noise mode OnSound only stores a place and a time, and PlaceNoise draws from them on
 * the tick.
 */
#include "gameplay/ui/RadarHudMediator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/framework/LineIntersection.h"
#include "gameplay/core/framework/Timer.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace Game::UI {

namespace {
constexpr double kNoiseWhole = 3.0;  // seconds the noise marker stays whole before it fades
}

// Corners 0 and 2 are opposite, so their differences give the size. A 100 by 60 marker on a 1920
// by 1080 screen may have its centre at x 50 to 1870 and y 30 to 1050. Without a marker the size
// is 0 and the limits are the screen itself.
void RadarHudMediator::Margins(const engine::RectTransform* marker) {
    glm::vec2 size{0.0f};
    if (marker) {
        glm::vec3 corners[4];
        marker->GetWorldCorners(corners);
        size = {std::abs(corners[2].x - corners[0].x), std::abs(corners[2].y - corners[0].y)};
    }
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    _minX = size.x / 2.0f;
    _maxX = w - size.x / 2.0f;
    _minY = size.y / 2.0f;
    _maxY = h - size.y / 2.0f;
}

void RadarHudMediator::Show() {
    _camera = engine::Camera::main();
    if (_target == Target::Seeker) {
        Margins(_view->TrRadarIcon);
    } else {
        Margins(_view->TrNoiseMarker);
        // A time far in the past makes the age huge and the alpha 0, so the marker stays down and
        // the first sound is accepted wherever it is.
        _noiseTime = -1e9;
        if (_view->TrNoiseMarker) _view->TrNoiseMarker->gameObject()->SetActive(false);
        _gameManager->UNIT_SOUND += engine::Delegate<void(glm::vec3)>(this, &RadarHudMediator::OnSound);
    }
    _timer->POST_TICK += engine::Delegate<void()>(this, &RadarHudMediator::OnPostTick);
}

void RadarHudMediator::Hide() {
    if (_target == Target::Seeker) {
        if (_view->TrRadarIcon) _view->TrRadarIcon->gameObject()->SetActive(false);
    } else {
        if (_view->TrNoiseMarker) _view->TrNoiseMarker->gameObject()->SetActive(false);
        _gameManager->UNIT_SOUND -= engine::Delegate<void(glm::vec3)>(this, &RadarHudMediator::OnSound);
    }
    _timer->POST_TICK -= engine::Delegate<void()>(this, &RadarHudMediator::OnPostTick);
}

// Follows the line from the screen's centre to p up to the screen's edge, then pulls that point
// inside the limits. On a 1000 by 800 screen with limits (50, 50) to (950, 750), p at (1500, 400)
// meets the right edge at (1000, 400), is clamped to (950, 400) and gets the angle -90, pointing
// right.
bool RadarHudMediator::PlaceArrow(glm::vec2 p, glm::vec2 screen, glm::vec2 min, glm::vec2 max,
                                  glm::vec2& position, float& angle) {
    if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) return false;
    const glm::vec2 centre = screen / 2.0f;
    const float w = screen.x, h = screen.y;
    const float edges[4][4] = {{w, 0, w, h}, {0, 0, 0, h}, {0, 0, w, 0}, {0, h, w, h}};
    // Stands when no edge is hit; the clamp below still brings it inside the limits.
    glm::vec2 point = p;
    for (const auto& e : edges) {
        glm::vec2 hit;
        if (LineIntersection::FindIntersection(centre, p, e[0], e[1], e[2], e[3], true, hit)) {
            point = hit;
            break;
        }
    }
    position = glm::clamp(point, min, max);
    const glm::vec2 towards = p - position;
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
    const glm::vec2 dir = length > 0.0f ? towards / length : glm::vec2(0.0f, 1.0f);
    // atan2 counts from the right while the arrow is drawn pointing up, hence the 90 taken off: a
    // target straight above gives 90 - 90 = 0.
    angle = std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
    return true;
}

float RadarHudMediator::NoiseAlpha(double age) {
    if (age < 0.0 || age >= kNoiseSeconds) return 0.0f;
    if (age <= kNoiseWhole) return 1.0f;
    // At age 4 this is (5 - 4) / (5 - 3) = 0.5.
    return static_cast<float>((kNoiseSeconds - age) / (kNoiseSeconds - kNoiseWhole));
}

// A faded marker takes any noise. Otherwise distances are compared on the floor, ignoring height:
// with the shown noise 10 from the player, one at 6 takes over, while one at 12 does so only
// within kSamePlace of the shown one.
bool RadarHudMediator::TakesNoise(const glm::vec3& shown, double age, const glm::vec3& heard, const glm::vec3& player) {
    if (NoiseAlpha(age) <= 0.0f) return true;
    const auto flat = [](const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
    return flat(heard, shown) < kSamePlace || flat(heard, player) < flat(shown, player);
}

void RadarHudMediator::OnSound(glm::vec3 position) {
    const double now = engine::Time::time();
    // With no units the noise stands in for the player, so its own distance is 0 and it is
    // accepted.
    const glm::vec3 player = _levelView->Units.empty() ? position : _levelView->Units[0]->transform()->position();
    // A refused noise changes neither field, so the shown one keeps fading on its own time.
    if (!TakesNoise(_noise, now - _noiseTime, position, player)) return;
    _noise = position;
    _noiseTime = now;
}

void RadarHudMediator::OnPostTick() {
    if (_target == Target::Noises) {
        PlaceNoise();
        return;
    }
    engine::RectTransform* arrow = _view->TrRadarIcon;
    if (!arrow || !_camera || _levelView->Units.empty()) return;
    const glm::vec3 seeker = _camera->WorldToScreenPoint(_levelView->Units[0]->transform()->position());
    glm::vec2 position;
    float angle = 0.0f;
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const bool shown = PlaceArrow({seeker.x, seeker.y}, screen, {_minX, _minY}, {_maxX, _maxY}, position, angle);
    if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
    if (!shown) return;
    arrow->SetPosition({position.x, position.y, 0.0f});
    arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void RadarHudMediator::PlaceNoise() {
    engine::RectTransform* marker = _view->TrNoiseMarker;
    if (!marker || !_camera) return;
    const double age = engine::Time::time() - _noiseTime;
    const float alpha = NoiseAlpha(age);
    const bool up = alpha > 0.0f;
    if (marker->gameObject()->activeSelf() != up) marker->gameObject()->SetActive(up);
    if (!up) return;
    if (auto* group = marker->gameObject()->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
    // The noise is heard where it was made, at the floor.
    const glm::vec3 at = _camera->WorldToScreenPoint(_noise);
    // PlaceArrow writes the position only for a point outside the limits, so a noise in view keeps
    // this projected spot.
    glm::vec2 position{at.x, at.y};
    float angle = 0.0f;
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const bool offScreen = PlaceArrow({at.x, at.y}, screen, {_minX, _minY}, {_maxX, _maxY}, position, angle);
    marker->SetPosition({position.x, position.y, 0.0f});
    if (engine::RectTransform* arrow = _view->TrNoiseArrow) {
        if (arrow->gameObject()->activeSelf() != offScreen) arrow->gameObject()->SetActive(offScreen);
        if (offScreen) {
            // Adds back the 90 degrees PlaceArrow took off, to get the plain direction in radians.
            // An angle of -90 gives 0, which puts the arrow at (92, 0), right of the marker.
            const float turn = (angle + 90.0f) / 57.29578f;
            arrow->SetAnchoredPosition({std::cos(turn) * GameHud::kNoiseArrowReach, std::sin(turn) * GameHud::kNoiseArrowReach});
            arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
        }
    }
    if (engine::RectTransform* ripple = _view->TrNoiseRipple) {
        // Rings spread from the sign and fade, one after another, while the marker is up.
        const auto spread = static_cast<float>(std::fmod(std::max(age, 0.0), kRippleSeconds) / kRippleSeconds);
        // At age 2.25 the ripple is halfway through its third spread: the remainder 0.45 of 0.9
        // gives 0.5, so the scale is 1.25 and the alpha 0.5.
        ripple->transform()->SetLocalScale(glm::vec3(0.8f + 0.9f * spread));
        if (auto* image = ripple->gameObject()->GetComponent<engine::Image>()) image->SetAlpha(1.0f - spread);
    }
}

}  // namespace Game::UI
