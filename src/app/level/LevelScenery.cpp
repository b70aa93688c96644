#include "app/level/LevelScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/level/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace app::level {
namespace {

using engine::GameObject;
using engine::Transform;

// The camera is kept within 50 units of the origin and looks down at an angle: a lawn this far
// past the floor's edge fills every view it can have.
constexpr float kLawnReach = 120.0f;
constexpr float kPathWidth = 1.6f;
constexpr float kFenceGap = 7.0f;  // from the floor's edge to the fence
constexpr float kFenceHeight = 0.9f;
constexpr float kPostSpacing = 2.5f;

GameObject* Block(Transform* parent, const std::string& name, const engine::MaterialPtr& material, glm::vec3 center,
                  glm::vec3 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(center);
    go->transform()->SetLocalScale(size);
    engine::MeshRenderer::Attach(go, engine::MeshBuilder::UnitBox(), material);
    return go;
}

engine::Color Shade(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Four bands round a w x d rectangle: along the north and south edges the full width with the
// corners, along the east and west edges in between.
template <typename Fn>
void Ring(float w, float d, float band, Fn&& side) {
    side("North", glm::vec2{0.0f, d * 0.5f + band * 0.5f}, glm::vec2{w + 2.0f * band, band});
    side("South", glm::vec2{0.0f, -d * 0.5f - band * 0.5f}, glm::vec2{w + 2.0f * band, band});
    side("East", glm::vec2{w * 0.5f + band * 0.5f, 0.0f}, glm::vec2{band, d});
    side("West", glm::vec2{-w * 0.5f - band * 0.5f, 0.0f}, glm::vec2{band, d});
}

void Fence(Transform* parent, const engine::MaterialPtr& material, float w, float d) {
    // Two rails on each side and posts between them.
    const float halfW = w * 0.5f, halfD = d * 0.5f;
    for (float h : {0.35f, 0.75f}) {
        Block(parent, "Rail", material, {0, h, halfD}, {w, 0.08f, 0.06f});
        Block(parent, "Rail", material, {0, h, -halfD}, {w, 0.08f, 0.06f});
        Block(parent, "Rail", material, {halfW, h, 0}, {0.06f, 0.08f, d});
        Block(parent, "Rail", material, {-halfW, h, 0}, {0.06f, 0.08f, d});
    }
    const int alongW = std::max(1, static_cast<int>(std::round(w / kPostSpacing)));
    const int alongD = std::max(1, static_cast<int>(std::round(d / kPostSpacing)));
    const glm::vec3 post{0.14f, kFenceHeight, 0.14f};
    for (int i = 0; i <= alongW; ++i) {
        const float x = -halfW + w * static_cast<float>(i) / static_cast<float>(alongW);
        Block(parent, "Post", material, {x, kFenceHeight * 0.5f, halfD}, post);
        Block(parent, "Post", material, {x, kFenceHeight * 0.5f, -halfD}, post);
    }
    for (int i = 1; i < alongD; ++i) {
        const float z = -halfD + d * static_cast<float>(i) / static_cast<float>(alongD);
        Block(parent, "Post", material, {halfW, kFenceHeight * 0.5f, z}, post);
        Block(parent, "Post", material, {-halfW, kFenceHeight * 0.5f, z}, post);
    }
}

void Tree(Transform* parent, const engine::MaterialPtr& trunk, const engine::MaterialPtr& crown, glm::vec2 at,
          float size) {
    GameObject* tree = GameObject::Create("Tree", parent);
    tree->transform()->SetLocalPosition({at.x, 0.0f, at.y});
    GameObject* stem = GameObject::Create("Trunk", tree->transform());
    stem->transform()->SetLocalPosition({0, 0.6f * size, 0});
    stem->transform()->SetLocalScale({0.35f * size, 1.2f * size, 0.35f * size});
    engine::MeshRenderer::Attach(stem, engine::MeshBuilder::UnitCylinder(), trunk);
    GameObject* top = GameObject::Create("Crown", tree->transform());
    top->transform()->SetLocalPosition({0, 1.9f * size, 0});
    top->transform()->SetLocalScale(glm::vec3(1.9f * size));
    engine::MeshRenderer::Attach(top, engine::MeshBuilder::UnitSphere(), crown);
}

}  // namespace

void BuildScenery(GameObject* root, const LevelData& L) {
    GameObject* garden = GameObject::Create("Garden", root->transform());
    Transform* g = garden->transform();
    const float w = L.floorSize.x, d = L.floorSize.y;

    // The lawn lies just below the floor box (its top is at 0) so the two never fight.
    Block(g, "Lawn", engine::Material::Lit(L.colors.grass), {0, -0.16f, 0},
          {w + 2.0f * kLawnReach, 0.1f, d + 2.0f * kLawnReach});
    auto path = engine::Material::Lit(L.colors.pavement);
    Ring(w, d, kPathWidth, [&](const char* side, glm::vec2 c, glm::vec2 s) {
        Block(g, std::string("Path ") + side, path, {c.x, -0.085f, c.y}, {s.x, 0.1f, s.y});
    });
    Fence(g, engine::Material::Lit(L.colors.fence), w + 2.0f * kFenceGap, d + 2.0f * kFenceGap);

    // Trees in the strip between the path and the fence, two a side, placed from the level's
    // size so every level gets its own garden without authoring one.
    auto trunk = engine::Material::Lit({0.55f, 0.38f, 0.24f, 1});
    auto crown = engine::Material::Lit(Shade(L.colors.grass, 0.72f));
    const float band = (kPathWidth + kFenceGap) * 0.5f;
    const float halfW = w * 0.5f, halfD = d * 0.5f;
    const glm::vec2 spots[] = {{-halfW * 0.55f, halfD + band}, {halfW * 0.35f, halfD + band},
                               {-halfW * 0.3f, -halfD - band}, {halfW * 0.6f, -halfD - band},
                               {halfW + band, halfD * 0.4f},   {halfW + band, -halfD * 0.5f},
                               {-halfW - band, halfD * 0.6f},  {-halfW - band, -halfD * 0.3f}};
    int i = 0;
    for (glm::vec2 at : spots) Tree(g, trunk, crown, at, 0.9f + 0.15f * static_cast<float>(i++ % 3));
}

}  // namespace app::level
