// Starts the real program in a window (under Xvfb in CI) and checks its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Screenshot.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<testsupport::Screenshot> Shoot(int frames) {
    const fs::path dir = fs::temp_directory_path() / ("window-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / ("shot" + std::to_string(frames) + ".png")).string();
    // The software GL driver frees its memory only when its library is unloaded at exit, which
    // the leak checker cannot attribute; windowed runs skip the leak check (headless runs keep it).
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(HS_BINARY_DIR) +
                            "/src/app/hideandseek --frames " + std::to_string(frames) +
                            " --draw-every 10 --screenshot " + png + " --data-dir " + (dir / "data").string() + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << cmd;
        return nullptr;
    }
    auto shot = std::make_unique<testsupport::Screenshot>(png);
    fs::remove_all(dir);
    return shot->ok() ? std::move(shot) : nullptr;
}

}  // namespace

TEST(WindowRun, ScreenshotsAfterFramesShowWhatWasDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Frame 2: the splash is up from the first frame: sky at the top, grass at the bottom.
    const auto shot = Shoot(2);
    ASSERT_TRUE(shot);
    const testsupport::Screenshot& first = *shot;
    EXPECT_GE(first.height(), first.width());  // portrait
    EXPECT_GT(first.width(), 100);
    const struct {
        int x, y;
        int rgb[3];
    } expected[] = {{0, 0, {0x6E, 0xC6, 0xF5}}, {first.width() - 1, first.height() - 1, {0x7C, 0xCB, 0x5E}}};
    for (const auto& e : expected) {
        const testsupport::Pixel c = first.Px(e.x, e.y);
        const int channels[] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(channels[i], e.rgb[i], 3) << e.x << "," << e.y;
    }
    // Frame 30: the home screen is up; the picture is no longer one flat colour.
    const auto laterShot = Shoot(30);
    ASSERT_TRUE(laterShot);
    const testsupport::Screenshot& later = *laterShot;
    const testsupport::Pixel corner = later.Px(0, 0);
    int differing = 0;
    for (int y = 0; y < later.height(); y += 8)
        for (int x = 0; x < later.width(); x += 8)
            differing += later.Px(x, y).r != corner.r || later.Px(x, y).g != corner.g;
    EXPECT_GT(differing, 50);
}
