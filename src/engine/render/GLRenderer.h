#pragma once
// OpenGL 3.3 core backend (shaders also build as GLSL ES 3.00). Needs the window's context to
// be current when created and while drawing. Draws the scene into a multisampled target and
// resolves it to the window, so edges stay smooth on every driver: "render.msaa" samples (4), or
// on a software renderer "render.softwareMsaa" (0, off: there it would cost most of the frame).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GLRenderer final : public Renderer {
public:
    GLRenderer();  // throws std::runtime_error when shaders fail to build
    ~GLRenderer() override;

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Samples of the scene target (1 or less: none), from the settings when created.
    int msaaSamples = 4;

    // Whether a GL_RENDERER string names a renderer without a GPU (Mesa's llvmpipe and the like).
    static bool IsSoftwareRenderer(std::string_view name);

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
