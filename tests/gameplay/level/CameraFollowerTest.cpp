// The gameplay camera rig on the virtual clock: following at the authored offset, the sphere
// it never leaves, and the zoom tweens the states call.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "gameplay/level/CameraFollower.h"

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

}  // namespace
