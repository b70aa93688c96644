#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, portrait by default.
// Attached to an engine it feeds input and app focus/pause/quit each frame, clears the
// framebuffer before the render phase and presents it at the end of the frame; a frame the
// engine does not draw (EngineOptions::drawEvery) is neither cleared nor presented.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Engine;

struct WindowOptions {
    std::string title = "Hide & Seek";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;
};

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    explicit Window(const WindowOptions& options);  // throws WindowError
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* Current();  // the open window, or nullptr (headless)

    void Attach(Engine& engine);
    void Detach();

    // Logical size (pointer coordinates) and framebuffer size in pixels (high-DPI aware).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    void SetClearColor(const glm::vec4& rgba) { _clear = rgba; }
    glm::vec4 clearColor() const { return _clear; }

    // Writes the next presented frame to a PNG file (read back just before presenting). On an
    // engine that draws only some frames, that frame is drawn.
    void RequestScreenshot(const std::string& path);
    bool screenshotPending() const { return !_screenshotPath.empty(); }
    // Screenshots asked for that could not be written.
    int screenshotFailures() const { return _screenshotFailures; }
    // Reads the current back buffer into `path` at once.
    bool SaveScreenshot(const std::string& path) const;

    void StartTextInput();
    void StopTextInput();

    void Poll(Engine& engine);
    void Clear();
    void Present();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    glm::vec4 _clear{0.47f, 0.74f, 0.93f, 1.0f};
    std::string _screenshotPath;
    int _screenshotFailures = 0;
    Engine* _engine = nullptr;
    std::uint64_t _hooks[3] = {0, 0, 0};
};

// Writes 8-bit RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace engine
