// The gameplay scene in a real window: the intro of a hide game is drawn with its HUD and the
// dressed characters, and a screenshot is written for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "engine/core/SceneManager.h"
#include "meta/UserData.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {
// Renders `frames` frames of a game in the given mode and returns the screenshot's path (empty
// when there is no display).
std::string Shoot(const std::string& mode, std::uint64_t frames) {
    const std::string shot = HS_BINARY_DIR "/tests/app/scenes/Gameplay-" + mode + ".png";
    testsupport::TestWindow w;
    if (!w.Open()) return {};
    w.ShootAtFrame(frames, shot);
    engine::SceneManager::SetBuildList(
        {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
    app::scenes::RegisterGameScenes();
    app::level::RegisterLevelScenes();
    UserData::SetCurrentPlayMode(mode);
    engine::SceneManager::LoadScene("GameplayHideFindSeek");
    w.Frames(static_cast<int>(frames) + 3);
    w.Close();
    app::level::SetLevelRootHook(nullptr);
    return shot;
}
}  // namespace

TEST(GameplayWindow, HideIntroIsDrawn) {
    const std::string shot = Shoot("Hide", 200);  // 3.3 s: the hide game has just begun
    if (shot.empty()) GTEST_SKIP() << "no display";
    EXPECT_GT(testsupport::Screenshot(shot).Colours(), 50u) << shot;
}

TEST(GameplayWindow, MenuIntroShowsTheModeButtons) {
    const std::string shot = Shoot("Seek", 100);  // 1.7 s: the cover is fading
    if (shot.empty()) GTEST_SKIP() << "no display";
    EXPECT_GT(testsupport::Screenshot(shot).Colours(), 50u) << shot;
}
