// The game camera at every edge of every level, in a real window: past the house's outer walls
// the picture shows the garden, never the empty background, at the play zoom and at the wider
// menu zoom of the intro.

#include <gtest/gtest.h>

#include <string>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelData.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshData.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/level/CameraFollower.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

struct Edge {
    const char* name;
    glm::vec2 direction;  // from the floor's centre towards the edge
};
constexpr Edge kEdges[] = {{"north", {0, 1}}, {"south", {0, -1}}, {"east", {1, 0}}, {"west", {-1, 0}}};
constexpr float kZooms[] = {60.0f, 88.0f};  // play, menu intro

// The camera clears to a colour nothing in a level uses, so every pixel of it is background.
constexpr unsigned kBackground = 0xFF00FF;

float BackgroundShare(const testsupport::Screenshot& s) {
    int background = 0, all = 0;
    for (int y = 0; y < s.height(); y += 2)
        for (int x = 0; x < s.width(); x += 2, ++all)
            if (s.Px(x, y).Near(kBackground, 40)) ++background;
    return static_cast<float>(background) / static_cast<float>(all);
}

class CameraEdgesWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(CameraEdgesWindow, EveryEdgeShowsTheGardenNotTheBackground) {
    const std::string level = GetParam();
    testsupport::TestWindow w;
    if (!w.Open()) GTEST_SKIP() << "no display";
    app::level::CheckedLevel checked =
        app::level::CheckLevelFile(app::level::LevelPath(level));
    ASSERT_TRUE(checked.level) << level;
    const glm::vec2 half = checked.level->floorSize * 0.5f;
    engine::GameObject* root = app::level::BuildLevel(std::move(checked));
    ASSERT_NE(root, nullptr);
    root->SetActive(true);

    Game::CameraFollower* follower = Game::CameraFollower::BuildRig();
    follower->GetComponent<engine::Camera>()->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    engine::GameObject* player = engine::GameObject::Create("Player");
    for (const Edge& e : kEdges) {
        // Where a character can stand: a step inside the outer wall.
        const glm::vec2 at = e.direction * (glm::abs(e.direction.x) > 0 ? half.x - 1.0f : half.y - 1.0f);
        player->transform()->SetPosition({at.x, 0.0f, at.y});
        follower->SetTarget(player);
        for (float zoom : kZooms) {
            follower->SetZoom(zoom);
            w.Frames(90);  // the follower settles
            const std::string shot =
                HS_BINARY_DIR "/tests/app/scenes/CameraEdge-" + level + "-" + e.name + "-" + std::to_string(int(zoom)) + ".png";
            testsupport::Screenshot s(w.Shoot(shot));
            ASSERT_TRUE(s.ok()) << shot;
            EXPECT_EQ(BackgroundShare(s), 0.0f) << level << " " << e.name << " at zoom " << zoom << ": " << shot;
        }
    }
    w.Close();
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraEdgesWindow, ::testing::Values("Level1", "Level2", "Level3"));

}  // namespace
