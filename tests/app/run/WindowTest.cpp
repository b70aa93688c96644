// Starts the real program in a window (under Xvfb in CI) and checks its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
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

// A screenshot that cannot be written fails the run: a target that is no file's place is
// refused before the window opens (exit 2), a write that fails when the frame comes (a full
// disk) ends the run with exit 1.
TEST(WindowRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = fs::temp_directory_path() / ("window-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    const auto run = [&](const std::string& args, const std::string& prefix) {
        const std::string cmd = prefix + "ASAN_OPTIONS=detect_leaks=0 " + std::string(HS_BINARY_DIR) +
                                "/src/app/hideandseek --frames 3 --data-dir " + (dir / "data").string() + " " + args +
                                " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    const struct {
        std::string path, reason;
    } targets[] = {
        {(dir / "folder").string(), "is a folder"},
        {(dir / "missing" / "shot.png").string(), "the folder " + (dir / "missing").string() + " does not exist"},
    };
    for (const auto& t : targets)
        for (const std::string mode : {"", "--view-level Level1 "}) {
            const auto [status, err] = run(mode + "--screenshot " + t.path, "");
            EXPECT_EQ(status, 2) << mode << t.path << ": " << err;
            EXPECT_NE(err.find("hideandseek: --screenshot: " + t.path + ": " + t.reason), std::string::npos) << err;
        }

    if (!std::getenv("DISPLAY")) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no display for the full disk";
    }
    const fs::path full = dir / "full";
    fs::create_directories(full);
    // A tmpfs of 4 KiB, in a mount namespace of its own: room for the check, not for the picture.
    const std::string mount = "mount -t tmpfs -o size=4k tmpfs " + full.string();
    if (std::system(("unshare -rm sh -c '" + mount + "' 2>/dev/null").c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no mount namespace here for a full disk";
    }
    const auto [status, err] = run("--screenshot " + (full / "shot.png").string() + "'",
                                   "unshare -rm sh -c '" + mount + " && ");
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("hideandseek: --screenshot: the picture could not be written"), std::string::npos) << err;
    fs::remove_all(dir);
}
