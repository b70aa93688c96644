// Runs the program's UI demo in a window and checks its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "app/demo/UiDemo.h"

namespace fs = std::filesystem;
using app::UiDemoMarks;

namespace {

struct Shot {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Shot() {
        if (px) stbi_image_free(px);
    }
    // Reference canvas point (1080 x 1920, origin bottom left) to the pixel there.
    const unsigned char* At(float rx, float ry) const {
        const int x = static_cast<int>(rx / 1080.0f * static_cast<float>(w));
        const int y = h - 1 - static_cast<int>(ry / 1920.0f * static_cast<float>(h));
        return px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    }
};

void ExpectColour(const unsigned char* p, unsigned rgb, int tolerance, const char* what) {
    EXPECT_NEAR(p[0], static_cast<int>((rgb >> 16) & 0xFF), tolerance) << what;
    EXPECT_NEAR(p[1], static_cast<int>((rgb >> 8) & 0xFF), tolerance) << what;
    EXPECT_NEAR(p[2], static_cast<int>(rgb & 0xFF), tolerance) << what;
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
                            "/src/app/hideandseek --demo ui --frames 20 --screenshot " + png +
                            " --data-dir " + (dir / "data").string() + " >" + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Shot s;
    int n = 0;
    s.px = stbi_load(png.c_str(), &s.w, &s.h, &n, 4);
    ASSERT_NE(s.px, nullptr);
    ASSERT_GT(s.w, 200);

    // Not blank: a real scene has many distinct colours.
    std::set<unsigned> colours;
    for (int i = 0; i < s.w * s.h; i += 7) {
        const unsigned char* p = s.px + static_cast<std::size_t>(i) * 4;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    EXPECT_GT(colours.size(), 300u);

    // The timer bar: filled on the left (about three quarters), track on the right end.
    const float barW = UiDemoMarks::kBarRight - UiDemoMarks::kBarLeft;
    ExpectColour(s.At(UiDemoMarks::kBarLeft + barW * 0.2f, UiDemoMarks::kBarY), UiDemoMarks::kBarFill, 6, "bar fill");
    ExpectColour(s.At(UiDemoMarks::kBarLeft + barW * 0.93f, UiDemoMarks::kBarY), UiDemoMarks::kBarTrack, 6, "bar track");
    // The round help button, away from its star and label.
    ExpectColour(s.At(UiDemoMarks::kHelpX - 70, UiDemoMarks::kHelpY), UiDemoMarks::kHelpColor, 6, "help button");
    // The lit floor near the bottom left corner is green.
    const unsigned char* floor = s.At(40, 40);
    EXPECT_GT(floor[1], floor[0] + 20);
    EXPECT_GT(floor[1], floor[2] + 40);
    fs::remove_all(dir);
}
