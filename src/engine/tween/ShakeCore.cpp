/*
 * Shakes a value by moving it in straight lines through a list of random offsets from baseValue.
 * Startup reads the base and lays out the offsets once; ApplyAt then only interpolates between
 * them, so within a run of the tween the same loop time gives the same value in either direction.
 */
#include "engine/tween/ShakeCore.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

glm::vec3 RandomUnit(TweenManager& m) {
    const float z = 2.0f * m.Random01() - 1.0f;
    const float phi = 2.0f * std::numbers::pi_v<float> * m.Random01();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ShakeCore::Recycle() {
    TweenCore::Recycle();
    getter = nullptr;
    setter = nullptr;
    strength = glm::vec3(1.0f);
    vibrato = 10;
    randomness = 90.0f;
    fadeOut = true;
    baseValue = glm::vec3(0.0f);
    _count = 0;
}

void ShakeCore::Startup() {
    TweenManager& m = TweenManager::Instance();
    if (getter) baseValue = getter();
    const int wanted = static_cast<int>(std::lround(vibrato * duration));
    // At least 2, so the decay below never divides by zero. Vibrato 10 over 0.5 s gives 5
    // waypoints, fading by 1, 0.75, 0.5 and 0.25 to the final 0.
    _count = std::clamp(wanted, 2, kMaxWaypoints);
    const float spread = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    glm::vec3 dir = RandomUnit(m);
    for (int i = 0; i < _count - 1; ++i) {
        const float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(_count - 1) : 1.0f;
        _waypoints[i] = dir * strength * decay;
        // The next swing goes roughly the other way, strayed by up to `randomness` degrees.
        const glm::vec3 opposite = -dir;
        glm::vec3 axis = glm::cross(opposite, RandomUnit(m));
        // Near-parallel vectors give no usable axis. If y fails too, `opposite` lies along y and x
        // is perpendicular to it.
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(opposite, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
        axis = glm::normalize(axis);
        const float angle = (2.0f * m.Random01() - 1.0f) * spread;
        dir = glm::normalize(opposite * std::cos(angle) + glm::cross(axis, opposite) * std::sin(angle));
    }
    _waypoints[_count - 1] = glm::vec3(0.0f);
}

void ShakeCore::ApplyAt(double loopTime, int, bool) {
    if (!setter) return;
    const double f = duration > 0.0 ? std::clamp(loopTime / duration, 0.0, 1.0) : 1.0;
    // Halfway through 5 waypoints x is 2.5, half of the way from _waypoints[1] to _waypoints[2].
    // At the end i is held at 4 with frac 1, which yields the zero offset.
    const double x = f * _count;
    int i = static_cast<int>(std::floor(x));
    if (i >= _count) i = _count - 1;
    const float frac = static_cast<float>(x - i);
    const glm::vec3 a = i == 0 ? glm::vec3(0.0f) : _waypoints[i - 1];
    const glm::vec3 b = _waypoints[i];
    setter(baseValue + (a * (1.0f - frac) + b * frac));
}

}  // namespace engine
