#pragma once
// OpenGL 3.3 core backend (shaders also build as GLSL ES 3.00). Needs the window's context to
// be current when created and while drawing. Draws the scene into a multisampled target and
// resolves it to the window, so edges stay smooth on every driver.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GLRenderer final : public Renderer {
public:
    GLRenderer();  // throws std::runtime_error when shaders fail to build
    ~GLRenderer() override;

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    int msaaSamples = 4;

protected:
    void BeginFrame(int width, int height) override;
    void DrawCamera(const Camera& camera, const CameraQueue& queue, const std::vector<const DrawList*>& worldLists) override;
    void DrawScreen(const std::vector<const DrawList*>& lists, int width, int height) override;
    void EndFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
