// Runs the program's UI demo in a window and checks its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/demo/UiDemo.h"
#include "support/Screenshot.h"

namespace fs = std::filesystem;
using app::UiDemoMarks;

namespace {

// Reference canvas point (1080 x 1920, origin bottom left) to the pixel there.
testsupport::Pixel At(const testsupport::Screenshot& s, float rx, float ry) {
    const int x = static_cast<int>(rx / 1080.0f * static_cast<float>(s.width()));
    const int y = s.height() - 1 - static_cast<int>(ry / 1920.0f * static_cast<float>(s.height()));
    return s.Px(x, y);
}

void ExpectColour(testsupport::Pixel p, unsigned rgb, int tolerance, const char* what) {
    EXPECT_NEAR(p.r, static_cast<int>((rgb >> 16) & 0xFF), tolerance) << what;
    EXPECT_NEAR(p.g, static_cast<int>((rgb >> 8) & 0xFF), tolerance) << what;
    EXPECT_NEAR(p.b, static_cast<int>(rgb & 0xFF), tolerance) << what;
}

}  // namespace

TEST(UiDemoWindow, ScreenshotShowsTheSceneAndTheHud) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dir = fs::temp_directory_path() / ("ui-demo-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string png = (dir / "ui-demo.png").string();
    // The software GL driver keeps allocations until the display closes and its module is gone,
    // so a sanitizer build cannot match them against suppressions: the windowed run is checked
    // for memory errors but not for leaks (the headless tests leak-check the same code).
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + std::string(HS_BINARY_DIR) +
                            "/src/app/hideandseek --demo ui --frames 20 --draw-every 10 --screenshot " + png +
                            " --data-dir " + (dir / "data").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const testsupport::Screenshot s(png);
    ASSERT_TRUE(s.ok());
    ASSERT_GT(s.width(), 200);

    // Not blank: a real scene has many distinct colours.
    EXPECT_GT(s.Colours(7), 300u);

    // The timer bar: filled on the left (about three quarters), track on the right end.
    const float barW = UiDemoMarks::kBarRight - UiDemoMarks::kBarLeft;
    ExpectColour(At(s, UiDemoMarks::kBarLeft + barW * 0.2f, UiDemoMarks::kBarY), UiDemoMarks::kBarFill, 6, "bar fill");
    ExpectColour(At(s, UiDemoMarks::kBarLeft + barW * 0.93f, UiDemoMarks::kBarY), UiDemoMarks::kBarTrack, 6, "bar track");
    // The round help button, away from its star and label.
    ExpectColour(At(s, UiDemoMarks::kHelpX - 70, UiDemoMarks::kHelpY), UiDemoMarks::kHelpColor, 6, "help button");
    // The lit floor near the bottom left corner is green.
    const testsupport::Pixel floor = At(s, 40, 40);
    EXPECT_GT(floor.g, floor.r + 20);
    EXPECT_GT(floor.g, floor.b + 40);
    fs::remove_all(dir);
}
