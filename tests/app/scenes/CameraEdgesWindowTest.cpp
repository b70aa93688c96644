// The game camera at every edge of every level, in a real window: past the house's outer walls
// the picture shows the garden, never the empty background, at each zoom the game uses: the play
// zoom, the wider menu zoom of the intro and the seek close-up, as the "config" resource sets them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelData.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshData.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/WallFader.h"
#include "gameplay/states/GameInitializeState.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

struct Edge {
    const char* name;
    glm::vec2 direction;  // from the floor's centre towards the edge
};
constexpr Edge kEdges[] = {{"north", {0, 1}}, {"south", {0, -1}}, {"east", {1, 0}}, {"west", {-1, 0}}};
constexpr Game::Config::GameParam kZooms[] = {Game::Config::GameParam::CameraGameZoom,
                                               Game::Config::GameParam::CameraMenuZoom,
                                               Game::Config::GameParam::CameraSeekZoom};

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
    const Game::Config::GameConfig config = Game::States::GameInitializeState::LoadConfig();
    // The game's own resource, not the defaults: the rig is built with its play zoom.
    ASSERT_EQ(config.GetValue(Game::Config::GameParam::CameraGameZoom), Game::CameraFollower::kRigFieldOfView);
    engine::GameObject* player = engine::GameObject::Create("Player");
    for (const Edge& e : kEdges) {
        // Where a character can stand: a step inside the outer wall.
        const glm::vec2 at = e.direction * (glm::abs(e.direction.x) > 0 ? half.x - 1.0f : half.y - 1.0f);
        player->transform()->SetPosition({at.x, 0.0f, at.y});
        follower->SetTarget(player);
        for (Game::Config::GameParam param : kZooms) {
            const float zoom = config.GetValue(param);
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

// A character just north of the house's southern outer wall, where the camera (south of it and
// above) looks over the wall at it: the wall fades, so the character's body shows in the picture.
TEST(CameraWallsWindow, TheWallBetweenTheCameraAndTheCharacterFades) {
    testsupport::TestWindow w;
    if (!w.Open()) GTEST_SKIP() << "no display";
    app::level::CheckedLevel checked = app::level::CheckLevelFile(app::level::LevelPath("Level2"));
    ASSERT_TRUE(checked.level);
    const app::level::LevelData level = *checked.level;
    engine::GameObject* root = app::level::BuildLevel(std::move(checked));
    ASSERT_NE(root, nullptr);
    engine::Transform* walls = root->transform()->Find("Walls");
    ASSERT_NE(walls, nullptr);
    for (std::size_t i = 0; i < walls->childCount(); ++i) walls->GetChild(i)->gameObject()->AddComponent<Game::FadingWall>();
    root->SetActive(true);

    // The southernmost wall that runs along x, and a point a step north of its middle.
    const app::level::WallDef* south = nullptr;
    for (const auto& wall : level.walls)
        if (std::abs(wall.from.y - wall.to.y) < 1e-3f && (!south || wall.from.y < south->from.y)) south = &wall;
    ASSERT_NE(south, nullptr);
    const glm::vec3 at{(south->from.x + south->to.x) * 0.5f, 0.0f, south->from.y + south->thickness * 0.5f + 0.55f};

    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform()->SetPosition(at);
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.45f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    engine::GameObject* body = engine::GameObject::Create("Body", player->transform());
    body->transform()->SetLocalPosition({0.0f, 0.9f, 0.0f});
    body->transform()->SetLocalScale({0.9f, 1.8f, 0.9f});
    engine::MeshRenderer::Attach(body, engine::MeshBuilder::UnitCylinder(), engine::Material::Unlit({0, 1, 0, 1}));

    Game::CameraFollower* follower = Game::CameraFollower::BuildRig();
    follower->SetTarget(player);
    w.Frames(90);
    const std::string shot = HS_BINARY_DIR "/tests/app/scenes/CameraWall-Level2-south.png";
    testsupport::Screenshot s(w.Shoot(shot));
    ASSERT_TRUE(s.ok());
    const glm::vec3 p = follower->GetComponent<engine::Camera>()->WorldToScreenPoint(at + glm::vec3(0, 0.6f, 0));
    // Screen points count from the bottom left, pictures from the top left.
    const int x = static_cast<int>(p.x), y = s.height() - static_cast<int>(p.y);
    const testsupport::Pixel px = s.Px(x, y);
    EXPECT_GT(px.g, px.r + 40) << "the body's green shows through the faded wall at (" << x << ", " << y << "): " << shot;
    w.Close();
}

}  // namespace
