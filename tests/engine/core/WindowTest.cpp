// Starts the real program in a window (under Xvfb in CI) and checks its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace fs = std::filesystem;

TEST(WindowRun, ScreenshotAfterFramesShowsTheClearColour) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("window-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string png = (dir / "shot.png").string();
    const std::string cmd = std::string(HS_BINARY_DIR) + "/src/app/hideandseek --frames 30 --screenshot " + png +
                            " --data-dir " + (dir / "data").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_GE(h, w);  // portrait
    EXPECT_GT(w, 100);
    // A corner pixel (no scene content there yet) carries the sky-blue clear colour.
    const unsigned char* corner = px;
    EXPECT_NEAR(corner[0], 120, 3);
    EXPECT_NEAR(corner[1], 189, 3);
    EXPECT_NEAR(corner[2], 237, 3);
    stbi_image_free(px);
    fs::remove_all(dir);
}
