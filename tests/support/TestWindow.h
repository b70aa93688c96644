#pragma once
// The set-up window tests share: a real window of the phone's portrait shape (540 x 960, under
// Xvfb in CI) on an engine with the virtual clock, the renderer, the UI and a recording audio
// device installed, the assets of the source tree and an empty preference store.
//
//   testsupport::TestWindow w;                       // a fixture member, or a local
//   // (settings and the data folder first: Open wipes the preferences of that folder)
//   if (!w.Open()) GTEST_SKIP() << "no display";
//   engine::SceneManager::LoadScene(...);
//   w.Frames(60);                                    // or w.Seconds(1.0)
//   testsupport::Screenshot s(w.Shoot(HS_BINARY_DIR "/tests/x/Home.png"));
//   w.ShootAtFrame(200, path);                       // the picture of frame 200, whoever steps
//
// The software renderer spends most of a window test's time drawing: the engine draws only every
// kDrawEvery-th frame (so drawing still runs under the sanitizers all along) and the frames shot.
// The others still lay out the UI, take its pointer events and count what they would draw. A test
// that needs every frame drawn calls `w.eng.SetDrawEvery(0)`.
//
// The window takes no input of its own (no real pointer, keys or focus changes): only what the
// test injects reaches the game, however many other windows share the display.
// Close (or the destructor) uninstalls what Open installed, restores the default audio device and
// wipes the preferences again. The engine is `w.eng` (input, hooks, stepping by hand).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Window;
}

namespace testsupport {

class TestWindow {
public:
    static constexpr int kDrawEvery = 30;

    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // False when there is no display (nothing is installed then).
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }
    engine::Window* window() const { return _window.get(); }

    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Writes the picture of the next frame to `path` (any old file there removed first), runs
    // `frames` frames and returns the path.
    std::string Shoot(const std::string& path, int frames = 2);
    // Writes the picture of frame number `frame` to `path`, however the frames are stepped.
    void ShootAtFrame(std::uint64_t frame, const std::string& path);

private:
    // Made before the window, and gone before it: what the scenes free goes while the window's
    // drawing context is still there.
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Window> _window;
    bool _open = false;

public:
    engine::Engine& eng;
};

}  // namespace testsupport
