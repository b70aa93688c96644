#pragma once
// A one-shot picture of a scene: an engine on the virtual clock with a window of the picture's
// size, its renderer and UI installed, that writes one early frame to a PNG. The lab's balance
// pictures and the level pipeline's contact sheet are drawn this way.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Window;
}

namespace app::lab {

class PictureWindow {
public:
    // Throws engine::WindowError when no window can be opened (no display).
    PictureWindow(const std::string& title, int width, int height, const std::string& png);
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    engine::Engine& engine() { return _engine; }
    // Runs the frames up to the shot; false when the picture could not be written.
    bool Shoot();

private:
    static constexpr std::uint64_t kShotFrame = 3;
    engine::Engine _engine;
    std::unique_ptr<engine::Window> _window;
};

}  // namespace app::lab
