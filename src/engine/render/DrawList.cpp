/*
 * Gathers shapes into shared vertex and index arrays, cut into commands that each cover one run of
 * indices with the same texture, clip and blending. SetState picks the command that following
 * shapes go to, so it comes before them; each shape appends its vertices and indices and then
 * calls Extend to lengthen the last command.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Red sits in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) packs to 0xFF0080FF, as
// 127.5 rounds to 128. Values outside 0..1 are clamped first so they cannot spill into other
// channels.
std::uint32_t PackColor(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void DrawList::SetState(const Texture* texture, glm::ivec4 clip, bool additive) {
    if (!commands.empty()) {
        auto& last = commands.back();
        if (last.texture == texture && last.clip == clip && last.additive == additive) return;
        // A command without indices is rewritten in place; its firstIndex still holds, because no
        // shape was added since it was opened.
        if (last.indexCount == 0) {
            last.texture = texture;
            last.clip = clip;
            last.additive = additive;
            return;
        }
    }
    commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, clip, additive});
}

void DrawList::Extend(std::uint32_t count) {
    // Shapes added before any SetState get the default state: no texture, no clip, normal
    // blending.
    if (commands.empty()) SetState(nullptr);
    commands.back().indexCount += count;
}

void DrawList::AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], std::uint32_t color) {
    const std::uint32_t c[4] = {color, color, color, color};
    AddQuad(p, uv, c);
}

void DrawList::AddQuad(const glm::vec3 p[4], const glm::vec2 uv[4], const std::uint32_t color[4]) {
    // Taken before the vertices are pushed. Indices count from the start of the whole list, not of
    // the command: with 8 vertices present, the quad becomes 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color[i]});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Extend(6);
}

void DrawList::AddRect(glm::vec2 mn, glm::vec2 mx, glm::vec4 uv, std::uint32_t color, float z) {
    const glm::vec3 p[4] = {{mn.x, mn.y, z}, {mx.x, mn.y, z}, {mx.x, mx.y, z}, {mn.x, mx.y, z}};
    // The uv rect holds a size, not a second corner, so the far edges are x + z and y + w.
    const glm::vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.z, uv.y}, {uv.x + uv.z, uv.y + uv.w}, {uv.x, uv.y + uv.w}};
    AddQuad(p, t, color);
}

void DrawList::AddTriangle(const glm::vec3 p[3], const glm::vec2 uv[3], std::uint32_t color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 3; ++i) vertices.push_back({p[i], uv[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    Extend(3);
}

}  // namespace engine
