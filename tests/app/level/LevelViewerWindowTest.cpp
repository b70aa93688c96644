// The level viewer in a real window: it draws the level and writes the screenshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/level/LevelTools.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

TEST(LevelViewerWindow, DrawsLevel2AndWritesTheScreenshot) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    const std::string shot = HS_BINARY_DIR "/tests/app/level/Level2-view.png";
    std::filesystem::remove(shot);
    app::level::ViewOptions o;
    o.level = "Level2";
    o.screenshot = shot;
    o.frames = 10;
    const int rc = app::level::ViewLevel(o);
    if (rc == 2) GTEST_SKIP() << "no display";
    ASSERT_EQ(rc, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // The seeker's ring is red and the floor, walls and overlay make many colours.
    std::set<int> colours;
    int red = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 3;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        red += p[0] > 180 && p[1] < 90 && p[2] < 90;
    }
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(red, 30);
}

TEST(LevelViewerWindow, RefusesNamesThatAreNotLevels) {
    app::level::ViewOptions o;
    o.level = "../settings";
    o.headless = true;
    EXPECT_EQ(app::level::ViewLevel(o), 2);
}
