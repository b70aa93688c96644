// The player's character in a real window. A seek game on Level2: the seeker looks through an
// open doorway, its cone reaches into the next room and is cut by the wall on either side; the
// screenshot and a greyscale copy are written next to the test for a person to look at, and
// the cone must stand out from the floor in both. A hide game on Level1: the hider walks with
// a mouse drag on the joystick and with the arrow keys, screenshots along the way.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/framework/MathUtil.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "gameplay/level/RadarView.h"
#include "gameplay/units/EnemyController.h"
#include "gameplay/units/PlayerController.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

class CharactersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The AI plays from fixed seeds, so where its hiders run (and whom they bump) is the same
        // on every run, however busy the machine.
        engine::Random::InitState(17);
        Utilities::MathUtil::Seed(17);
        if (!w.Open()) GTEST_SKIP() << "no display";
        engine::SceneManager::SetBuildList(LevelList::BuildList());
        app::scenes::RegisterGameScenes();
        app::level::RegisterLevelScenes();
    }
    void TearDown() override {
        w.Close();
        app::level::SetLevelRootHook(nullptr);
    }
    void Frames(int n) { w.Frames(n); }
    // Loads a game and runs it until the player's character is live.
    Game::GameManager* StartGame(const char* mode, int level) {
        UserData::SetCurrentPlayMode(mode);
        UserData::SetCurrentLevel(level);
        engine::SceneManager::LoadScene(SceneNames::Gameplay);
        Game::GameManager* manager = nullptr;
        for (int i = 0; i < 60 * 12 && !(manager && manager->Player()); ++i) {
            Frames(1);
            auto* boot = Game::GameStartBehaviour::Instance();
            manager = boot ? boot->GameManager.get() : nullptr;
        }
        return manager && manager->Player() ? manager : nullptr;
    }
    void Shoot(const std::string& path) { w.Shoot(path); }

    testsupport::TestWindow w;
};

TEST_F(CharactersWindow, SeekersConeReachesThroughADoorwayAndStopsAtTheWall) {
    const std::string dir = HS_BINARY_DIR "/tests/app/scenes";
    const std::string shot = dir + "/Vision-Seek-Level2.png", grey = dir + "/Vision-Seek-Level2-grey.png";
    std::filesystem::remove(shot);
    std::filesystem::remove(grey);

    // Until the hide phase is over and the player's seeker is live.
    Game::GameManager* manager = StartGame("Seek", 1);
    ASSERT_NE(manager, nullptr) << "the seek game did not start";
    Game::UnitView* seeker = manager->Player()->View();
    ASSERT_NE(seeker->_radar, nullptr);
    ASSERT_TRUE(seeker->_radar->gameObject()->activeInHierarchy());

    // The open doorway in the central hall's west wall (3.2 wide, z from -1.6 to 1.6, no door),
    // the seeker seven and a half units in front of it (its cone reaches 9), looking west through
    // it (nearer, the cone's side rays would all pass the doorway).
    seeker->SetPosition({0.5f, 0.0f});
    seeker->SetRotation(-90.0f);
    Frames(90);  // the camera settles, the cone refreshes

    // The rays at the sides end on the wall's face beside the doorway; the middle ones pass it.
    const auto& shown = seeker->_radar->ShownVertices();
    int cut = 0, through = 0;
    for (int i = 1; i <= 9; ++i) {
        const glm::vec3 end = seeker->_radar->Convert(shown[i]);
        if (end.x > -7.0f) {
            EXPECT_LT(end.x, -6.5f) << "ray " << i << " stops short of the wall";
            EXPECT_GE(std::fabs(end.z), 1.6f - 1e-3f) << "ray " << i << " is cut in the doorway (its jambs end at 1.6)";
            ++cut;
        } else if (end.x < -7.5f) {
            ++through;
        }
    }
    EXPECT_GE(cut, 2);
    EXPECT_GE(through, 3);

    // A picture of it, and the same in greyscale.
    testsupport::Screenshot img(w.Shoot(shot));
    ASSERT_TRUE(img.ok()) << shot;
    ASSERT_TRUE(img.WriteGrey(grey)) << grey;
    std::cout << "greyscale:  " << grey << std::endl;
    RecordProperty("screenshot", shot);
    RecordProperty("greyscale", grey);

    // Luminance inside the cone, on its rim and on the bare floor beside it: the glaze darkens
    // the floor and the rim is darker still, so both stand out without colour.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto luma = [&](glm::vec3 world, bool darkest) {
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        const float sx = s.x * static_cast<float>(img.width()) / static_cast<float>(cam->pixelWidth());
        const float sy = s.y * static_cast<float>(img.height()) / static_cast<float>(cam->pixelHeight());
        const int x = static_cast<int>(sx), y = img.height() - 1 - static_cast<int>(sy);
        // A 5 x 5 patch's mean; a line's darkest pixel within 4.
        return darkest ? img.DarkestLuma(x, y, 4) : img.Luma(x, y, 2);
    };
    const float inside = luma({-5.9f, 0.03f, 0.2f}, false);
    const float floor = luma({-5.9f, 0.03f, 2.1f}, false);
    // The cone's side edge at 5.0 units of depth (the far edge's end on the +z side).
    const glm::vec3 corner = seeker->_radar->Vertices()[9];
    const float rim = luma({-6.0f, 0.03f, corner.x * 5.0f / corner.z}, true);
    EXPECT_LT(inside, floor * 0.8f) << "fill " << inside << " floor " << floor;
    EXPECT_LT(rim, floor - 25.0f) << "rim " << rim << " floor " << floor;
}

TEST_F(CharactersWindow, HiderWalksWithAMouseDragAndWithTheArrowKeys) {
    const std::string dir = HS_BINARY_DIR "/tests/app/scenes";
    Game::GameManager* manager = StartGame("Hide", 0);
    ASSERT_NE(manager, nullptr) << "the hide game did not start";
    Game::UnitView* hider = manager->Player()->View();
    Frames(30);
    Shoot(dir + "/Walk-0-start.png");

    // A drag on the lower half of the screen to the right: the hider turns and walks right (+x
    // on screen and in the world, along Level1's hallway).
    const glm::vec2 start = hider->Position();
    engine::Input& input = engine::Input::Current();
    input.InjectPointer(engine::PointerPhase::Down, {270.0f, 760.0f});
    Frames(2);
    for (int i = 1; i <= 10; ++i) {
        input.InjectPointer(engine::PointerPhase::Move, {270.0f + 10.0f * static_cast<float>(i), 760.0f});
        Frames(1);
    }
    Frames(60);
    Shoot(dir + "/Walk-1-drag.png");
    input.InjectPointer(engine::PointerPhase::Up, {370.0f, 760.0f});
    Frames(2);
    const glm::vec2 afterDrag = hider->Position();
    // (AI hiders run about meanwhile and may nudge it sideways: only the direction is checked.)
    EXPECT_GT(afterDrag.x - start.x, 1.5f) << "the drag did not walk the hider right";
    EXPECT_LT(std::fabs(afterDrag.y - start.y), afterDrag.x - start.x);

    // The stick let go: the hider stands.
    Frames(10);
    const glm::vec2 standing = hider->Position();
    Frames(20);
    // (An AI hider running past may push it a hair aside, as the crowd keeps them apart.)
    EXPECT_LT(glm::distance(hider->Position(), standing), 0.05f);
    EXPECT_EQ(hider->GetAnimationType(), Game::AnimationType::Idle);

    // Left arrow held: it turns round on the spot and walks back left (-x).
    input.InjectKey(engine::Key::Left, true);
    Frames(75);
    Shoot(dir + "/Walk-2-keys.png");
    input.InjectKey(engine::Key::Left, false);
    Frames(2);
    EXPECT_LT(hider->Position().x - standing.x, -1.5f) << "the arrow key did not walk the hider left";
    EXPECT_EQ(hider->GetAnimationType(), Game::AnimationType::Idle);

    // The hunt: the AI seeker looks round with its cone and circle.
    Frames(60);
    ASSERT_NE(manager->Seeker, nullptr);
    EXPECT_TRUE(manager->Seeker->View()->_radar->gameObject()->activeInHierarchy());
    Shoot(dir + "/Walk-3-hunt.png");

    // A shield: the bubble round the hider.
    hider->ReceiveShield();
    Frames(10);
    EXPECT_TRUE(hider->_shieldObj->activeInHierarchy());
    Shoot(dir + "/Walk-4-shield.png");
}

}  // namespace
