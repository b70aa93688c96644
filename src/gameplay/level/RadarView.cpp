#include "gameplay/level/RadarView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Game {

RadarView* RadarView::Create(engine::Transform* unit, glm::vec2 size, float castHeight) {
    engine::GameObject* go = engine::GameObject::Create("Radar", unit);
    go->transform()->SetLocalPosition({0.0f, castHeight, 0.0f});
    // Inactive while it is dressed: the first enable builds the meshes into the look.
    go->SetActive(false);
    auto* radar = go->AddComponent<RadarView>();
    radar->_size = size;
    AttachLook(*radar, kConeFill, castHeight - 0.03f);
    go->SetActive(true);
    return radar;
}

void RadarView::BuildShape() {
    _vertices.emplace_back(0.0f, 0.0f, 0.0f);
    _uvs.emplace_back(0.5f, 0.0f);
    for (int i = 1; i <= 9; ++i) {
        // With _size.x 2.5, i = 1 gives -2.5, i = 5 gives 0 and i = 9 gives 2.5.
        const float x = _size.x * (-1.0f + 0.25f * static_cast<float>(i - 1));
        _vertices.emplace_back(x, 0.0f, _size.y);
        _uvs.emplace_back(static_cast<float>(i - 1) / 8.0f, 1.0f);
    }
    for (std::uint32_t i = 1; i <= 8; ++i) _triangles.insert(_triangles.end(), {0u, i, i + 1});
}

bool RadarView::QuickTest(int layerMask) const {
    const glm::vec3 centre = Convert({0.0f, 0.0f, _size.y * 0.5f});
    // The rays start at the area's origin: what contains it (the seeker's own capsule) blocks none.
    return engine::Physics::CheckBoxFrom(transform()->position(), centre, {_size.x, 0.0f, _size.y * 0.5f},
                                         transform()->rotation(), layerMask);
}

// Matches the UVs of BuildShape: the apex maps to (0.5, 0), the far corners to (0, 1) and (1, 1).
glm::vec2 RadarView::CutUv(const glm::vec3& p) const { return {0.5f + 0.5f * p.x / _size.x, p.z / _size.y}; }

}  // namespace Game
