#pragma once
// A seeker's view cone: a triangle on the ground in front of it with a straight far edge, ten
// vertices (the apex and nine along the far edge) and nine rays. Only the five middle rays
// catch hiders, so a hider at the very side of the cone is caught only by the circle.

#include <glm/vec2.hpp>

#include "gameplay/level/BaseRadarView.h"

namespace engine {
class Transform;
}

namespace Game {

class RadarView : public BaseRadarView {
public:
    // x: half width of the far edge; y: depth of the cone.
    glm::vec2 _size{2.5f, 4.5f};

    // Builds a cone under `unit` with the game's look: the area casts at `castHeight` above the
    // unit's feet while its shape is drawn just above the floor.
    static RadarView* Create(engine::Transform* unit, glm::vec2 size, float castHeight);

protected:
    void BuildShape() override;
    bool QuickTest(int layerMask) const override;
    glm::vec2 CutUv(const glm::vec3& p) const override;
    glm::vec2 CentreUv() const override { return {0.5f, 0.0f}; }
    int FirstCatchRay() const override { return 3; }
    int LastCatchRay() const override { return 7; }
    bool RimThroughCentre() const override { return true; }
};

}  // namespace Game
