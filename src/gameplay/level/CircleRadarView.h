#pragma once
// A seeker's near circle: `_segments` rim points around it (the first straight ahead, running
// clockwise seen from above) and a ray to each, every one of them catching.

#include "gameplay/level/BaseRadarView.h"

namespace engine {
class Transform;
}

namespace Game {

class CircleRadarView : public BaseRadarView {
public:
    float _radius = 3.0f;
    int _segments = 10;  // [Limit: >= 3]

    // Builds a circle under `unit` with the game's look (see RadarView::Create).
    static CircleRadarView* Create(engine::Transform* unit, float radius, int segments, float castHeight);

protected:
    void BuildShape() override;
    bool QuickTest(int layerMask) const override;
    glm::vec2 CutUv(const glm::vec3& p) const override;
    glm::vec2 CentreUv() const override { return {0.5f, 0.5f}; }
    int FirstCatchRay() const override { return 1; }
    int LastCatchRay() const override { return _segments; }
    bool RimThroughCentre() const override { return false; }
};

}  // namespace Game
