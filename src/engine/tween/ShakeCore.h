#pragma once
// The record behind a shake: the value jitters around where it was when the shake began,
// through random waypoints that shrink towards the end, and lands back on it exactly.

#include <array>
#include <glm/glm.hpp>

#include "engine/tween/TweenCore.h"

namespace engine {

class ShakeCore final : public TweenCore {
public:
    static constexpr int kMaxWaypoints = 64;

    ShakeCore() : TweenCore(Kind::Shake) {}

    SmallFunction<glm::vec3()> getter;
    SmallFunction<void(glm::vec3)> setter;
    glm::vec3 strength{1.0f};
    int vibrato = 10;          // direction changes per second
    float randomness = 90.0f;  // degrees a new direction may stray from the opposite of the last
    bool fadeOut = true;

    glm::vec3 baseValue{0.0f};

    void Recycle() override;

protected:
    void Startup() override;
    void ApplyAt(double loopTime, int loopIndex, bool backward) override;

private:
    std::array<glm::vec3, kMaxWaypoints> _waypoints{};
    int _count = 0;
};

}  // namespace engine
