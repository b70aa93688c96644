#pragma once
// Colours are plain RGBA vectors in 0..1 (straight, not premultiplied alpha), so tweens and
// maths treat them like any other vector.

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

// 0xRRGGBB with a separate alpha.
constexpr Color ColorRGB(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
                 static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

}  // namespace engine
