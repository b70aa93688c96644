// Starts the real program in a window (under Xvfb in CI) and checks its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return px.get() + (static_cast<std::size_t>(y) * w + x) * 4; }
};

Picture Shoot(int frames) {
    const fs::path dir = fs::temp_directory_path() / ("window-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string png = (dir / ("shot" + std::to_string(frames) + ".png")).string();
    // The software GL driver frees its memory only when its library is unloaded at exit, which
    // the leak checker cannot attribute; windowed runs skip the leak check (headless runs keep it).
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(HS_BINARY_DIR) +
                            "/src/app/hideandseek --frames " + std::to_string(frames) +
                            " --screenshot " + png + " --data-dir " + (dir / "data").string() + " >" +
                            (dir / "out.txt").string() + " 2>&1";
    Picture p;
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << cmd;
        return p;
    }
    int n = 0;
    p.px.reset(stbi_load(png.c_str(), &p.w, &p.h, &n, 4));
    fs::remove_all(dir);
    return p;
}

}  // namespace

TEST(WindowRun, ScreenshotsAfterFramesShowWhatWasDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Frame 2: the splash is up from the first frame: sky at the top, grass at the bottom.
    const Picture first = Shoot(2);
    ASSERT_TRUE(first.px);
    EXPECT_GE(first.h, first.w);  // portrait
    EXPECT_GT(first.w, 100);
    const struct {
        int x, y;
        int rgb[3];
    } expected[] = {{0, 0, {0x6E, 0xC6, 0xF5}}, {first.w - 1, first.h - 1, {0x7C, 0xCB, 0x5E}}};
    for (const auto& e : expected) {
        const unsigned char* c = first.At(e.x, e.y);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], e.rgb[i], 3) << e.x << "," << e.y;
    }
    // Frame 30: the home screen is up; the picture is no longer one flat colour.
    const Picture later = Shoot(30);
    ASSERT_TRUE(later.px);
    int differing = 0;
    for (int y = 0; y < later.h; y += 8)
        for (int x = 0; x < later.w; x += 8)
            differing += later.At(x, y)[0] != later.At(0, 0)[0] || later.At(x, y)[1] != later.At(0, 0)[1];
    EXPECT_GT(differing, 50);
}
