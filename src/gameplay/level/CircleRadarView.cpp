/*
 * Supplies the circular shape, the quick sphere test and the texture mapping that the base radar
 * works with. Create sets up the object, BuildShape lays out a fan of triangles round the centre,
 * and CutUv repeats the fan's mapping for other points, so the two formulas must change together.
 */
#include "gameplay/level/CircleRadarView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Game {

CircleRadarView* CircleRadarView::Create(engine::Transform* unit, float radius, int segments, float castHeight) {
    engine::GameObject* go = engine::GameObject::Create("CircleRadar", unit);
    go->transform()->SetLocalPosition({0.0f, castHeight, 0.0f});
    // Kept inactive until the radius, segment count and look are set, so activation does not meet
    // the default values.
    go->SetActive(false);
    auto* circle = go->AddComponent<CircleRadarView>();
    circle->_radius = radius;
    circle->_segments = segments;
    AttachLook(*circle, kCircleFill, castHeight - 0.028f);
    go->SetActive(true);
    return circle;
}

void CircleRadarView::BuildShape() {
    constexpr float kTwoPi = 6.28318530718f;
    _vertices.emplace_back(0.0f, 0.0f, 0.0f);
    _uvs.emplace_back(0.5f, 0.5f);
    for (int i = 1; i <= _segments; ++i) {
        // With 10 segments the rim points are 36 degrees apart, at indices 1 to 10, matching the
        // catch-ray range.
        const float a = kTwoPi * static_cast<float>(i - 1) / static_cast<float>(_segments);
        _vertices.emplace_back(_radius * std::sin(a), 0.0f, _radius * std::cos(a));
        _uvs.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
    }
    const auto last = static_cast<std::uint32_t>(_segments);
    for (std::uint32_t i = 1; i < last; ++i) _triangles.insert(_triangles.end(), {0u, i, i + 1});
    // Closes the fan from the last rim point to the first.
    _triangles.insert(_triangles.end(), {0u, last, 1u});
}

bool CircleRadarView::QuickTest(int layerMask) const {
    // The rays start at the centre: what contains it (the seeker's own capsule) blocks none.
    return engine::Physics::CheckSphereFrom(transform()->position(), transform()->position(), _radius, layerMask);
}

glm::vec2 CircleRadarView::CutUv(const glm::vec3& p) const {
    return {0.5f + 0.5f * p.x / _radius, 0.5f + 0.5f * p.z / _radius};
}

}  // namespace Game
