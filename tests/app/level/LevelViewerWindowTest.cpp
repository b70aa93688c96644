// The level viewer in a real window: it draws the level and writes the screenshot.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/level/LevelTools.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include "support/Screenshot.h"

TEST(LevelViewerWindow, DrawsLevel2AndWritesTheScreenshot) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    const std::string shot = HS_BINARY_DIR "/tests/app/level/Level2-view.png";
    std::filesystem::remove(shot);
    app::level::ViewOptions o;
    o.level = "Level2";
    o.screenshot = shot;
    o.frames = 10;
    o.drawEvery = 5;  // only frames 5 and 10 are drawn
    const int rc = app::level::ViewLevel(o);
    if (rc == 2) GTEST_SKIP() << "no display";
    ASSERT_EQ(rc, 0);
    const testsupport::Screenshot s(shot);
    ASSERT_TRUE(s.ok());
    // The seeker's ring is red and the floor, walls and overlay make many colours.
    int red = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const testsupport::Pixel p = s.Px(x, y);
            red += p.r > 180 && p.g < 90 && p.b < 90;
        }
    EXPECT_GT(s.Colours(), 50u);
    EXPECT_GT(red, 30);
}

TEST(LevelViewerWindow, RefusesNamesThatAreNotLevels) {
    app::level::ViewOptions o;
    o.level = "../settings";
    o.headless = true;
    EXPECT_EQ(app::level::ViewLevel(o), 2);
}
