#pragma once
// DejaVu Sans through SDL2_ttf. Glyphs are rasterised on first use at the exact pixel size
// asked for (and optionally with an outline ring) into the shared UI atlas; metrics work
// without a window, so text layout and link hit-tests run headless too.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Atlas.h"

namespace engine {

struct Glyph {
    AtlasRegion region;   // empty for blanks
    glm::vec4 uv{0};      // uv rect in the atlas
    float advance = 0;    // pixels
    // Quad of the rasterised cell relative to the pen on the baseline, pixels, y up.
    float left = 0, top = 0, width = 0, height = 0;
};

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1 };

class Font {
public:
    // The game's UI font; nullptr-safe accessors report zero metrics when it cannot be opened.
    static Font& Default();

    // Pixel sizes are rounded to whole pixels and clamped to 4..256.
    const Glyph* GetGlyph(char32_t codepoint, int pixelSize, FontStyle style = FontStyle::Regular, int outline = 0);
    // Advance in pixels from the glyph metrics alone (nothing is rasterised).
    float Advance(char32_t codepoint, int pixelSize, FontStyle style = FontStyle::Regular);
    // The raster size used for a wanted size: exact up to 24 px, then in steps of 2, 4 and 8.
    static int QuantizeSize(float px);
    float Kerning(char32_t a, char32_t b, int pixelSize, FontStyle style = FontStyle::Regular);
    float Ascent(int pixelSize, FontStyle style = FontStyle::Regular);
    float Descent(int pixelSize, FontStyle style = FontStyle::Regular);  // negative
    float LineHeight(int pixelSize, FontStyle style = FontStyle::Regular);
    bool ok() const { return _ok; }

    // Where the .ttf files are looked for: $HS_FONT_DIR, the build's copy, the system fonts.
    static std::string FindFontFile(const std::string& fileName);

    ~Font();

private:
    Font();
    struct Face;
    Face* GetFace(int pixelSize, FontStyle style, int outline);

    bool _ok = false;
    std::unordered_map<std::uint32_t, std::unique_ptr<Face>> _faces;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _advances;
    std::string _paths[2];
};

}  // namespace engine
