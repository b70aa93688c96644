// The gameplay camera rig on the virtual clock: following at the authored offset, the sphere
// it never leaves, the zoom tweens the states call, and the walls that fade while they hide the
// followed character.

#include <gtest/gtest.h>

#include <vector>


#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/WallFader.h"

using namespace engine;
using Game::CameraFollower;

namespace {

class CameraFollowerTest : public ::testing::Test {
protected:
    CameraFollowerTest() {
        Log::SetStderrLevel(LogLevel::Error);
        follower = CameraFollower::BuildRig();
        camera = follower->GetComponent<Camera>();
        follower->lerpFactor = 0.2f;  // round numbers for the smoothing below
        target = GameObject::Create("Target");
    }
    ~CameraFollowerTest() override { Tween::KillAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    glm::vec3 CameraPos() const { return camera->transform()->position(); }

    static constexpr glm::vec3 kOffset = CameraFollower::kRigPosition;
    Engine eng{EngineOptions{}};
    Camera* camera = nullptr;
    CameraFollower* follower = nullptr;
    GameObject* target = nullptr;
};

TEST_F(CameraFollowerTest, FollowsAtTheAuthoredOffsetWithPerFrameSmoothing) {
    target->transform()->SetPosition({3.0f, 0.0f, 2.0f});
    follower->SetTarget(target);
    // At once at the offset from the target.
    EXPECT_EQ(CameraPos(), kOffset + glm::vec3(3.0f, 0.0f, 2.0f));
    target->transform()->SetPosition({5.0f, 0.0f, 2.0f});
    Frames(1);
    // A fifth of the way per frame.
    EXPECT_NEAR(CameraPos().x, 3.0f + 2.0f * 0.2f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(CameraPos().x, 3.0f + 2.0f * 0.36f, 1e-4f);
    Frames(120);
    EXPECT_NEAR(glm::distance(CameraPos(), kOffset + glm::vec3(5.0f, 0.0f, 2.0f)), 0.0f, 1e-3f);
}

TEST_F(CameraFollowerTest, NoTargetLeavesTheCameraWhereItIs) {
    follower->SetTarget(target);
    Frames(2);
    follower->SetTarget(nullptr);
    EXPECT_FALSE(follower->enabled());
    const glm::vec3 before = CameraPos();
    target->transform()->SetPosition({10.0f, 0.0f, 10.0f});
    Frames(30);
    EXPECT_EQ(CameraPos(), before);
}

TEST_F(CameraFollowerTest, StaysInsideItsSphere) {
    follower->Radius = 25.0f;  // the rig starts inside it, 20.8 from the origin
    follower->SetTarget(target);
    target->transform()->SetPosition({60.0f, 0.0f, 0.0f});
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_LE(glm::length(CameraPos()), 25.0f + 1e-3f) << "frame " << i;
    }
    // It comes to rest on the sphere, towards the target.
    EXPECT_NEAR(glm::length(CameraPos()), 25.0f, 1e-2f);
    EXPECT_GT(CameraPos().x, 0.0f);
}

TEST_F(CameraFollowerTest, ZoomTweens) {
    // A zero factor sets the field of view in the same frame.
    follower->ZoomTo(88.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 88.0f);
    // The second argument is a factor of ZoomDuration: 0.5 x 2 s.
    follower->ZoomDuration = 2.0f;
    follower->ZoomTo(15.0f, 0.5f);
    Frames(30);
    EXPECT_GT(camera->fieldOfView(), 15.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 15.0f);
    // A second zoom stops the first: the view only heads for the second value.
    follower->ZoomTo(88.0f, 1.0f);
    Frames(10);
    follower->ZoomTo(60.0f, 1.0f);
    float previous = camera->fieldOfView();
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const float fov = camera->fieldOfView();
        ASSERT_LE(fov, 88.0f);
        ASSERT_LE(std::abs(fov - 60.0f), std::abs(previous - 60.0f) + 1e-4f) << "frame " << i;
        previous = fov;
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);
}

// A wall between the camera and the character fades while it hides it, only marked walls fade,
// a wall comes back once the character has walked out from behind it, and a door fades whole.
TEST_F(CameraFollowerTest, WallsThatHideTheCharacterFadeAndComeBack) {
    auto wall = [](const char* name, glm::vec3 at, bool marked, float height = 2.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({6.0f, height, 0.3f});
        auto* r = MeshRenderer::Attach(go, MeshBuilder::UnitBox(), Material::Lit({1, 1, 1, 1}));
        if (marked) go->AddComponent<Game::FadingWall>();
        return r;
    };
    // The camera sits behind and above the character (-z): the wall just south of the character
    // is in the way, the one north of it is not, the furniture-like one in the way is unmarked.
    MeshRenderer* south = wall("South", {0.0f, 1.25f, -1.0f}, true);
    MeshRenderer* north = wall("North", {0.0f, 1.25f, 3.0f}, true);
    auto* fader = camera->gameObject()->GetComponent<Game::WallFader>();
    ASSERT_NE(fader, nullptr) << "the rig fades walls";
    target->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    follower->SetTarget(target);
    Frames(60);
    EXPECT_NEAR(south->tint.a, fader->fadedAlpha, 1e-4f);
    EXPECT_FLOAT_EQ(north->tint.a, 1.0f);
    EXPECT_EQ(fader->fadingCount(), 1);

    // Out from behind the wall: it returns to fully opaque and is no longer tracked.
    target->transform()->SetPosition({12.0f, 0.0f, 0.0f});
    Frames(60);
    EXPECT_FLOAT_EQ(south->tint.a, 1.0f);
    EXPECT_EQ(fader->fadingCount(), 0);

    // Something unmarked in the way (a tall cupboard in front of the wall) stays as it is, and
    // the line stops there: the wall behind it does not fade either.
    target->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    MeshRenderer* cupboard = wall("Cupboard", {0.0f, 2.0f, -1.6f}, false, 4.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(cupboard->tint.a, 1.0f);
    EXPECT_FLOAT_EQ(south->tint.a, 1.0f);

    // A door in the way draws on children of its collider (panel and edge): both fade.
    cupboard->gameObject()->SetActive(false);
    south->gameObject()->SetActive(false);
    GameObject* door = GameObject::Create("Door");
    door->transform()->SetPosition({0.0f, 1.1f, -1.0f});
    door->AddComponent<BoxCollider>()->SetSize({2.4f, 2.2f, 0.12f});
    door->AddComponent<Game::FadingWall>();
    std::vector<MeshRenderer*> parts;
    for (const char* name : {"Panel", "Edge"}) {
        GameObject* part = GameObject::Create(name, door->transform());
        parts.push_back(MeshRenderer::Attach(part, MeshBuilder::UnitBox(), Material::Lit({1, 1, 1, 1})));
    }
    Frames(60);
    for (MeshRenderer* part : parts) EXPECT_NEAR(part->tint.a, fader->fadedAlpha, 1e-4f) << part->gameObject()->name();
}

}  // namespace
