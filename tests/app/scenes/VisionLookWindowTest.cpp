// The seekers' sight in a real window, through the game camera: on every floor colour of the
// game's levels (the floor, each room, each rug) the cone and the circle darken the floor they
// cover clearly, and their rim is a dark line, so both read by luminance alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelData.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshData.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/level/CircleRadarView.h"
#include "gameplay/level/RadarView.h"
#include "gameplay/level/VisionSizes.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

struct Floor {
    std::string name;
    engine::Color colour;
};

std::vector<Floor> FloorsOfTheLevels() {
    std::vector<Floor> floors;
    for (const char* name : {"Level1", "Level2", "Level3"}) {
        app::level::CheckedLevel checked = app::level::CheckLevelFile(app::level::LevelPath(name));
        if (!checked.level) continue;
        const app::level::LevelData& L = *checked.level;
        floors.push_back({std::string(name) + " floor", L.colors.floor});
        for (const auto& room : L.rooms) floors.push_back({std::string(name) + " " + room.name, room.color});
        for (const auto& decor : L.decorations)
            if (decor.kind == app::level::DecorKind::Rug) floors.push_back({std::string(name) + " rug", decor.color});
    }
    return floors;
}

TEST(VisionLookWindow, ConeAndCircleDarkenEveryFloorAndTheirRimIsALine) {
    const std::vector<Floor> floors = FloorsOfTheLevels();
    ASSERT_GE(floors.size(), 20u) << "the levels' floors, rooms and rugs";
    testsupport::TestWindow w;
    if (!w.Open()) GTEST_SKIP() << "no display";

    // A seeker's two areas, as a unit gets them, on a floor that takes each colour in turn.
    const Game::VisionSizes sizes;
    engine::GameObject* ground = engine::GameObject::Create("Floor");
    ground->transform()->SetPosition({0.0f, -0.05f, 0.0f});
    ground->transform()->SetLocalScale({40.0f, 0.1f, 40.0f});
    auto floorMaterial = engine::Material::Lit(engine::Colors::White);
    engine::MeshRenderer::Attach(ground, engine::MeshBuilder::UnitBox(), floorMaterial);
    engine::GameObject* seeker = engine::GameObject::Create("Seeker");
    Game::RadarView::Create(seeker->transform(), sizes.cone, sizes.castHeight);
    Game::CircleRadarView::Create(seeker->transform(), sizes.circleRadius, sizes.circleSegments, sizes.castHeight);
    Game::CameraFollower* follower = Game::CameraFollower::BuildRig();
    follower->SetTarget(seeker);
    auto* camera = follower->GetComponent<engine::Camera>();

    // Where to look, in the picture (top left origin): inside the cone past the circle, inside
    // the circle behind the seeker, bare floor beside it, and the middle of the cone's far rim.
    auto at = [&](glm::vec3 p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return glm::ivec2(static_cast<int>(s.x), engine::Screen::height() - static_cast<int>(s.y));
    };
    const float coneDepth = std::max(sizes.circleRadius + 0.5f, 0.7f * sizes.cone.y);
    w.Frames(30);
    const glm::ivec2 cone = at({0.0f, 0.0f, coneDepth});
    const glm::ivec2 circle = at({0.0f, 0.0f, -0.6f * sizes.circleRadius});
    const glm::ivec2 bare = at({-(sizes.circleRadius + 1.2f), 0.0f, -0.8f});
    const glm::ivec2 rim = at({0.0f, 0.0f, sizes.cone.y});

    for (const Floor& f : floors) {
        SCOPED_TRACE(f.name);
        floorMaterial->SetColor(f.colour);
        const std::string shot = HS_BINARY_DIR "/tests/app/scenes/VisionLook.png";
        testsupport::Screenshot s(w.Shoot(shot));
        ASSERT_TRUE(s.ok()) << shot;
        const float floor = s.Luma(bare.x, bare.y, 2);
        EXPECT_LT(s.Luma(cone.x, cone.y, 2), floor * 0.8f) << "the cone darkens the floor: " << shot;
        EXPECT_LT(s.Luma(circle.x, circle.y, 2), floor * 0.86f) << "so does the circle: " << shot;
        EXPECT_LT(s.DarkestLuma(rim.x, rim.y, 6), floor * 0.45f) << "the rim is a dark line: " << shot;
    }
    w.Close();
}

}  // namespace
