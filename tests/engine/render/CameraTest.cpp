/*
 * Checks how a camera maps world points to pixels on a 540 by 960 screen and back. The fixture
 * sets the screen size before it builds the one camera, tagged as the main one and aimed at (0, 0,
 * 2). The tests then change only the field of view between projections: one goes to the screen and
 * back, the other pins down the axis directions, the depth and the zoom.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Screen::SetSize(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        go->transform()->SetPosition({1, 8, -6});
        go->transform()->LookAt({0, 0, 2});
    }
    // Members are built before the constructor body runs, so the engine already exists when the
    // body creates the camera object.
    Engine eng{EngineOptions{}};
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldToScreenPointRoundTrips) {
    EXPECT_EQ(Camera::main(), cam);
    const glm::vec3 points[] = {{0, 0, 2}, {3, 0, 5}, {-2, 1.5f, 0}, {0.5f, 0, 9}, {-4, 0, 1}};
    for (float fov : {15.0f, 60.0f, 88.0f}) {
        cam->SetFieldOfView(fov);
        for (const auto& p : points) {
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            const glm::vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << "fov " << fov << " point " << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraAndZoomIsTheVerticalFieldOfView) {
    cam->SetFieldOfView(60.0f);
    const glm::vec3 target{0, 0, 2};
    const glm::vec3 c = cam->WorldToScreenPoint(target);
    EXPECT_NEAR(c.x, 270.0f, 0.5f);  // looked-at point is the screen centre
    EXPECT_NEAR(c.y, 480.0f, 0.5f);
    // The target lies on the view axis, so its depth and its straight-line distance from the
    // camera agree.
    EXPECT_NEAR(c.z, glm::distance(cam->transform()->position(), target), 1e-3f);
    const glm::vec3 right = cam->WorldToScreenPoint(target + cam->transform()->right());
    const glm::vec3 up = cam->WorldToScreenPoint(target + cam->transform()->up());
    EXPECT_GT(right.x, c.x + 1);  // +x right, origin bottom left, y up
    EXPECT_NEAR(right.y, c.y, 0.5f);
    EXPECT_GT(up.y, c.y + 1);
    // A point on the upper frustum edge lands on the top row.
    const float d = glm::distance(cam->transform()->position(), target);
    // Half of the 60 degree vertical field is 30 degrees, so the view reaches d * tan(30) above
    // the axis: d = sqrt(129), about 11.36, gives about 6.56.
    const glm::vec3 edge = target + cam->transform()->up() * (d * std::tan(glm::radians(30.0f)));
    EXPECT_NEAR(cam->WorldToScreenPoint(edge).y, 960.0f, 0.5f);
    // Narrowing the field of view (zooming in) pushes points away from the centre.
    cam->SetFieldOfView(15.0f);
    EXPECT_GT(cam->WorldToScreenPoint(target + cam->transform()->right()).x - 270.0f, right.x - c.x);
    const glm::vec3 behind = cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward());
    EXPECT_LT(behind.z, 0.0f);
}
