#pragma once
// Textured, coloured 2D or 3D triangles with their texture changes: what the UI, sprites,
// particles and blob shadows hand to the renderer. Lists are cleared and refilled every frame
// and keep their capacity, so steady frames allocate nothing.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawVertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t color;  // RGBA8, straight alpha
};

struct DrawCommand {
    const Texture* texture;    // nullptr = the UI atlas
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
    glm::ivec4 clip;           // scissor in screen pixels (x, y, w, h); w < 0 = none
    bool additive;
};

std::uint32_t PackColor(Color c);

class DrawList {
public:
    DrawList() {
        vertices.reserve(1024);
        indices.reserve(1536);
        commands.reserve(16);
    }
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return indices.empty(); }

    // Starts a new command when texture, clip or blending differ from the last one.
    void SetState(const Texture* texture, glm::ivec4 clip = {0, 0, -1, -1}, bool additive = false);
    // Four corners counter-clockwise from the bottom left, with their uvs.
    void AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], std::uint32_t color);
    void AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], const std::uint32_t color[4]);
    // Axis-aligned rectangle with a uv rect (x, y, w, h).
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 uvRect, std::uint32_t color, float z = 0.0f);
    // Triangle fan around a centre (used for radial fills).
    void AddTriangle(const glm::vec3 p[3], const glm::vec2 uv[3], std::uint32_t color);

    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;

    // Screen lists: drawn in increasing order. World lists: `transform` maps their positions
    // to world space and they draw after the 3D scene with depth test.
    int sortingOrder = 0;
    bool worldSpace = false;
    glm::mat4 transform{1.0f};
    std::uint32_t layerMask = 1u;  // world lists: layers of the object, for camera culling

private:
    void Extend(std::uint32_t count);
};

}  // namespace engine
