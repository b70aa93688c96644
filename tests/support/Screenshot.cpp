/*
 * Decodes a picture once into a packed buffer of three bytes a pixel and answers pixel, patch and
 * colour checks from it. A failed load does not throw: ok() turns false, and since the reads use
 * the buffer unchecked, callers test ok() first. Reads by fraction or patch go through Px, which
 * clamps to the edges; Colours and WriteGrey walk the buffer directly.
 */
#include "support/Screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace testsupport {

bool Pixel::Near(unsigned rgb, int tolerance) const {
    return std::abs(r - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance &&
           std::abs(g - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance &&
           std::abs(b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

Screenshot::Screenshot(const std::string& path) {
    int channels = 0;
    // The final 3 forces three channels whatever the file holds, which the "* 3" offsets rely on;
    // channels only receives the file's own count.
    _px = stbi_load(path.c_str(), &_w, &_h, &channels, 3);
}

Screenshot::~Screenshot() { stbi_image_free(_px); }

Pixel Screenshot::At(float fx, float fy) const {
    // Scaling by size - 1 makes 1.0 the last pixel: in a width of 540, 0.5 gives 269.5, cut to
    // 269.
    return Px(static_cast<int>(fx * static_cast<float>(_w - 1)), static_cast<int>(fy * static_cast<float>(_h - 1)));
}

Pixel Screenshot::Px(int x, int y) const {
    x = std::clamp(x, 0, _w - 1);
    y = std::clamp(y, 0, _h - 1);
    const unsigned char* p = _px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
}

float Screenshot::Luma(int x, int y, int radius) const {
    float sum = 0.0f;
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            sum += Px(x + dx, y + dy).Luma();
            ++count;
        }
    return sum / static_cast<float>(count);
}

float Screenshot::DarkestLuma(int x, int y, int radius) const {
    float best = 255.0f;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) best = std::min(best, Px(x + dx, y + dy).Luma());
    return best;
}

std::size_t Screenshot::Colours(int step) const {
    std::set<int> colours;
    const std::size_t n = static_cast<std::size_t>(_w) * static_cast<std::size_t>(_h);
    // A step of 0 or less counts as 1, or the loop would not advance.
    for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(std::max(step, 1))) {
        const unsigned char* p = _px + i * 3;
        // Dropping the low three bits merges near shades: 248 to 255 all become 31.
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    return colours.size();
}

bool Screenshot::WriteGrey(const std::string& path) const {
    std::vector<unsigned char> grey(static_cast<std::size_t>(_w) * static_cast<std::size_t>(_h));
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const unsigned char* p = _px + i * 3;
        grey[i] = static_cast<unsigned char>(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] + 0.5f);
    }
    return stbi_write_png(path.c_str(), _w, _h, 1, grey.data(), _w) != 0;
}

}  // namespace testsupport
