#include "support/Screenshot.h"

#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace testsupport {

bool Pixel::Near(unsigned rgb, int tolerance) const {
    return std::abs(r - static_cast<int>(rgb >> 16 & 0xFF)) <= tolerance &&
           std::abs(g - static_cast<int>(rgb >> 8 & 0xFF)) <= tolerance &&
           std::abs(b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

Screenshot::Screenshot(const std::string& path) {
    int channels = 0;
    _px = stbi_load(path.c_str(), &_w, &_h, &channels, 3);
}

Screenshot::~Screenshot() { stbi_image_free(_px); }

Pixel Screenshot::At(float fx, float fy) const {
    const int x = static_cast<int>(fx * static_cast<float>(_w - 1));
    const int y = static_cast<int>(fy * static_cast<float>(_h - 1));
    const unsigned char* p = _px + (y * _w + x) * 3;
    return {p[0], p[1], p[2]};
}

}  // namespace testsupport
