#pragma once
// One big RGBA texture that holds every procedural sprite and every rasterised glyph, so a
// whole screen of UI usually draws with a single texture bound. Regions are packed on shelves
// and never freed.

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y up from the bottom row
    bool valid() const { return w > 0 && h > 0; }
};

class Atlas {
public:
    explicit Atlas(int size = 2048);

    // The shared UI atlas (created on first use).
    static Atlas& Ui();

    const TexturePtr& texture() const { return _texture; }
    int size() const { return _size; }

    // Reserves a w x h region with a transparent gutter around it; an invalid region when full.
    AtlasRegion Allocate(int w, int h);
    // Copies 8-bit coverage into a region as white with that alpha.
    void WriteAlpha(const AtlasRegion& r, const unsigned char* alpha, int pitch);
    void WritePixel(const AtlasRegion& r, int x, int y, Color c);

    // A white 1x1-ish region for solid quads (its uv centre samples pure white).
    const AtlasRegion& white() const { return _white; }
    glm::vec2 whiteUV() const;
    // x, y, width, height of a region in uv units.
    glm::vec4 UVRect(const AtlasRegion& r) const;

    float usedFraction() const;

private:
    int _size;
    TexturePtr _texture;
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    AtlasRegion _white;
};

}  // namespace engine
