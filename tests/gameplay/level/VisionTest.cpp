// The seekers' vision areas on the real collision world: the shapes they draw, how walls cut
// them, which hiders they see and when they refresh.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/level/CircleRadarView.h"
#include "gameplay/level/RadarView.h"

using namespace engine;
using Game::CircleRadarView;
using Game::RadarView;

namespace {

constexpr float kCastHeight = 0.35f;

class VisionTest : public ::testing::Test {
protected:
    VisionTest() {
        Log::SetStderrLevel(LogLevel::Error);
        seeker = GameObject::Create("Seeker");
        cone = RadarView::Create(seeker->transform(), {2.5f, 4.5f}, kCastHeight);
        circle = CircleRadarView::Create(seeker->transform(), 3.0f, 10, kCastHeight);
    }

    // A wall across the view, its near face at z = `nearFace`.
    GameObject* Wall(float nearFace, float halfWidth = 6.0f) {
        GameObject* go = GameObject::Create("Wall");
        go->transform()->SetPosition({0.0f, 1.25f, nearFace + 0.1f});
        go->AddComponent<BoxCollider>()->SetSize({halfWidth * 2.0f, 2.5f, 0.2f});
        return go;
    }
    GameObject* Hider(glm::vec3 feet, int layer = LayerMask::Victim) {
        GameObject* go = GameObject::Create("Hider");
        go->transform()->SetPosition(feet);
        go->SetLayer(layer);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0.0f, 0.9f, 0.0f});
        return go;
    }
    static float Flat(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

    Engine eng{EngineOptions{}};
    GameObject* seeker = nullptr;
    RadarView* cone = nullptr;
    CircleRadarView* circle = nullptr;
};

TEST_F(VisionTest, ShapesFollowTheirGeometry) {
    ASSERT_TRUE(cone->IsSetUp());
    const auto& v = cone->Vertices();
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], glm::vec3(0.0f));
    const float xs[] = {-1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, 2.5f * xs[i - 1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 4.5f) << i;
        EXPECT_FLOAT_EQ(cone->ShapeMesh()->uvs()[i].x, (i - 1) / 8.0f) << i;
    }
    EXPECT_EQ(cone->ShapeMesh()->triangleCount(), 8u);

    const auto& c = circle->Vertices();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_NEAR(c[1].x, 0.0f, 1e-6f);  // straight ahead
    EXPECT_NEAR(c[1].z, 3.0f, 1e-6f);
    EXPECT_GT(c[2].x, 0.0f);  // then clockwise seen from above (towards +x)
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(glm::length(c[i]), 3.0f, 1e-5f) << i;
    ASSERT_EQ(circle->ShapeMesh()->triangleCount(), 10u);
    const auto& tri = circle->ShapeMesh()->triangles();
    EXPECT_EQ((std::vector<std::uint32_t>{tri.end() - 3, tri.end()}), (std::vector<std::uint32_t>{0, 10, 1}));
}

TEST_F(VisionTest, OpenGroundNeverTouchesTheMesh) {
    for (int i = 0; i < 6; ++i) eng.Step();
    EXPECT_FALSE(cone->UpdateShape());
    EXPECT_FALSE(circle->UpdateShape());
    EXPECT_EQ(cone->MeshWrites(), 0u);
    EXPECT_EQ(circle->MeshWrites(), 0u);
}

TEST_F(VisionTest, WallCutsTheConeAtItsFaceAndLeavingItRestoresTheShape) {
    GameObject* wall = Wall(3.0f);
    ASSERT_TRUE(cone->UpdateShape());
    const auto& shown = cone->ShownVertices();
    for (int i = 1; i <= 9; ++i) {
        // Every ray ends on the wall's face: its length is the face's depth along that ray.
        const float full = Flat(cone->Vertices()[i]);
        EXPECT_NEAR(shown[i].z, 3.0f, 1e-3f) << i;
        EXPECT_NEAR(Flat(shown[i]), full * 3.0f / 4.5f, 1e-3f) << i;
        EXPECT_NEAR(cone->LinecastDistances()[i], full * 3.0f / 4.5f, 1e-3f) << i;
        EXPECT_NEAR(cone->ShownUvs()[i].y, 3.0f / 4.5f, 1e-3f) << i;
    }
    // The mesh shows exactly the cut shape.
    EXPECT_EQ(cone->ShapeMesh()->vertices(), shown);
    // The same cut again changes nothing.
    EXPECT_FALSE(cone->UpdateShape());

    // Walking away: the first refresh without a blocker still runs and restores the full shape.
    wall->transform()->SetPosition({0.0f, 1.25f, 30.0f});
    const auto writes = cone->MeshWrites();
    EXPECT_TRUE(cone->UpdateShape());
    EXPECT_EQ(cone->MeshWrites(), writes + 1);
    EXPECT_EQ(cone->ShownVertices(), cone->Vertices());
    EXPECT_FALSE(cone->UpdateShape());
    EXPECT_EQ(cone->MeshWrites(), writes + 1);
}

TEST_F(VisionTest, PartialBlockerCutsOnlyTheRaysItCrosses) {
    // A narrow post straight ahead blocks the middle ray only.
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition({0.0f, 1.0f, 2.0f});
    post->AddComponent<BoxCollider>()->SetSize({0.3f, 2.0f, 0.3f});
    ASSERT_TRUE(cone->UpdateShape());
    EXPECT_NEAR(cone->ShownVertices()[5].z, 1.85f, 5e-3f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(cone->ShownVertices()[i], cone->Vertices()[i]) << i;
    EXPECT_EQ(cone->LinecastDistances()[1], 0.0f);
}

TEST_F(VisionTest, WhoIsSeen) {
    struct Case {
        const char* name;
        glm::vec3 hider;
        bool wall;          // a wall at z = 3 across the view
        int layer;
        bool coneSees, circleSees;
    };
    const Case cases[] = {
        {"in the open, ahead", {0.0f, 0, 4.0f}, false, LayerMask::Victim, true, false},
        {"behind a wall, inside the triangle", {0.0f, 0, 4.0f}, true, LayerMask::Victim, false, false},
        {"near the side edge, off the five middle rays", {2.0f, 0, 4.0f}, false, LayerMask::Victim, false, false},
        {"off the middle rays but on a circle ray", {1.18f, 0, 1.62f}, false, LayerMask::Victim, false, true},
        {"behind the seeker, within the circle", {0.0f, 0, -2.0f}, false, LayerMask::Victim, false, true},
        // The circle sees along its rim rays only: between two of them a hider can slip by.
        {"within the circle between two of its rays", {2.0f, 0, 1.5f}, false, LayerMask::Victim, false, false},
        {"caught (on Default)", {0.0f, 0, 2.0f}, false, LayerMask::Default, false, false},
        {"beyond both", {0.0f, 0, 8.0f}, false, LayerMask::Victim, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = c.wall ? Wall(3.0f) : nullptr;
        GameObject* hider = Hider(c.hider, c.layer);
        cone->UpdateShape();
        circle->UpdateShape();
        Collider* byCone = cone->GetSeenVictim();
        Collider* byCircle = circle->GetSeenVictim();
        EXPECT_EQ(byCone != nullptr, c.coneSees);
        EXPECT_EQ(byCircle != nullptr, c.circleSees);
        if (byCone) { EXPECT_EQ(byCone->gameObject(), hider); }
        if (byCircle) { EXPECT_EQ(byCircle->gameObject(), hider); }
        hider->SetActive(false);
        if (wall) wall->SetActive(false);
        cone->UpdateShape();
        circle->UpdateShape();
    }
}

TEST_F(VisionTest, RaysKeepTheirCutLengthUntilTheNextRefresh) {
    GameObject* wall = Wall(3.0f);
    Hider({0.0f, 0, 4.0f});
    cone->UpdateShape();
    EXPECT_EQ(cone->GetSeenVictim(), nullptr);
    // The wall goes, but the cone still ends where it was until it refreshes.
    wall->SetActive(false);
    EXPECT_EQ(cone->GetSeenVictim(), nullptr);
    cone->UpdateShape();
    EXPECT_NE(cone->GetSeenVictim(), nullptr);
}

TEST_F(VisionTest, RefreshesAfterTheFramesOfItsParityOnly) {
    Wall(3.0f);
    for (bool even : {true, false}) {
        SCOPED_TRACE(even ? "even" : "odd");
        cone->SetEven(even);
        // Alternate between a cut and a free view so every refresh writes the mesh.
        GameObject* post = GameObject::Create("Post");
        post->AddComponent<BoxCollider>()->SetSize({0.3f, 2.0f, 0.3f});
        int writesOnOdd = 0, writesOnEven = 0;
        for (int i = 0; i < 8; ++i) {
            post->transform()->SetPosition({0.0f, 1.0f, 1.0f + 0.2f * static_cast<float>(i)});
            const auto before = cone->MeshWrites();
            eng.Step();
            const bool odd = (Time::frameCount() & 1u) == 1u;
            if (cone->MeshWrites() != before) ++(odd ? writesOnOdd : writesOnEven);
        }
        EXPECT_EQ(writesOnOdd, even ? 4 : 0);
        EXPECT_EQ(writesOnEven, even ? 0 : 4);
        post->SetActive(false);
    }
}

}  // namespace
