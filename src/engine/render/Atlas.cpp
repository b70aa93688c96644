/*
 * Hands out pixel rectangles of one square texture and fills them with glyph coverage or single
 * pixels. Allocate moves a cursor (_shelfX, _shelfY, _shelfH) rightwards along a shelf and then up
 * to the next, so the regions it returns do not overlap. Callers get a region first, write into
 * it, and turn it into uvs with UVRect; each write marks just the touched pixels dirty on the
 * texture.
 */
#include "engine/render/Atlas.h"

#include <algorithm>

namespace engine {

namespace {
// Empty texels on each side of a region, so linear filtering at its edge does not blend in a
// neighbour.
constexpr int kGutter = 2;
}

Atlas::Atlas(int size) : _size(size), _texture(std::make_shared<Texture>(size, size, "UiAtlas")) {
    _texture->filter = Texture::Filter::Linear;
    _white = Allocate(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) WritePixel(_white, x, y, Colors::White);
}

Atlas& Atlas::Ui() {
    static Atlas atlas(2048);
    return atlas;
}

AtlasRegion Atlas::Allocate(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    const int gw = w + 2 * kGutter, gh = h + 2 * kGutter;
    if (gw > _size || gh > _size) return {};
    // With size 2048, regions 100 wide take 104 each: nineteen end at 1976, and the twentieth
    // would reach 2080, so it opens a new shelf.
    if (_shelfX + gw > _size) {
        _shelfY += _shelfH;
        _shelfX = 0;
        _shelfH = 0;
    }
    if (_shelfY + gh > _size) return {};
    AtlasRegion r{_shelfX + kGutter, _shelfY + kGutter, w, h};
    _shelfX += gw;
    // A shelf may still grow taller, since nothing is placed above it until it is closed.
    _shelfH = std::max(_shelfH, gh);
    return r;
}

void Atlas::WriteAlpha(const AtlasRegion& r, const unsigned char* alpha, int pitch) {
    if (!r.valid()) return;
    std::uint8_t* px = _texture->pixels();
    for (int y = 0; y < r.h; ++y) {
        // Source rows run top to bottom; the atlas stores rows bottom-up.
        const unsigned char* src = alpha + static_cast<std::ptrdiff_t>(y) * pitch;
        // For a region 10 high, source row 0 lands at r.y + 9 and row 9 at r.y.
        const int dy = r.y + (r.h - 1 - y);
        std::uint8_t* dst = px + (static_cast<std::size_t>(dy) * static_cast<std::size_t>(_size) + static_cast<std::size_t>(r.x)) * 4;
        for (int x = 0; x < r.w; ++x) {
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    _texture->MarkDirty(r.x, r.y, r.w, r.h);
}

void Atlas::WritePixel(const AtlasRegion& r, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= r.w || y >= r.h) return;
    _texture->SetPixel(r.x + x, r.y + y, c);
    _texture->MarkDirty(r.x + x, r.y + y, 1, 1);
}

glm::vec2 Atlas::whiteUV() const {
    const float s = static_cast<float>(_size);
    // Two texels in is the middle of the 4x4 block, where all texels that filtering blends are
    // white.
    return {(static_cast<float>(_white.x) + 2.0f) / s, (static_cast<float>(_white.y) + 2.0f) / s};
}

glm::vec4 Atlas::UVRect(const AtlasRegion& r) const {
    const float s = static_cast<float>(_size);
    return {static_cast<float>(r.x) / s, static_cast<float>(r.y) / s, static_cast<float>(r.w) / s, static_cast<float>(r.h) / s};
}

float Atlas::usedFraction() const {
    // Counts shelf height, not filled area, so space left at the end of a shelf counts as used.
    return static_cast<float>(_shelfY + _shelfH) / static_cast<float>(_size);
}

}  // namespace engine
