/*
 * Opens font files through SDL_ttf and serves text metrics and glyph images, all on demand.
 * GetFace opens one face per size, style and outline and keeps it; the metric calls read the plain
 * face, while GetGlyph also renders the character, copies its alpha into the shared UI atlas and
 * remembers where it went. Advances and glyphs are cached by face key and code point, so repeated
 * text costs only a lookup. Without a usable font, _ok is false, metrics come back as 0 and
 * uncached glyphs as nullptr.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

#ifndef HS_FONT_DIR
#define HS_FONT_DIR ""
#endif

namespace engine {

// Owns one open TTF_Font and closes it when the entry in _faces goes away.
struct Font::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {
// The upper limit also keeps the size within the nine bits FaceKey gives it.
int ClampSize(int px) { return std::clamp(px, 4, 256); }
// Size fills bits 0 to 8, style bit 9 and outline the bits from 10 up: size 16, style 1, outline 2
// gives 16 + 512 + 2048 = 2576. Values outside those ranges would make different faces share a
// key.
std::uint32_t FaceKey(int px, FontStyle style, int outline) {
    return static_cast<std::uint32_t>(px) | (static_cast<std::uint32_t>(style) << 9) |
           (static_cast<std::uint32_t>(outline) << 10);
}
}  // namespace

// Tries the environment variable, the build-time folder, the folder relative to the working
// directory and then the system folder; the first one holding the file wins. Returns an empty
// string if none does.
std::string Font::FindFontFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("HS_FONT_DIR"); env && *env) dirs.emplace_back(env);
    if (*HS_FONT_DIR) dirs.emplace_back(HS_FONT_DIR);
    dirs.emplace_back("assets/fonts");
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    for (const auto& d : dirs) {
        std::error_code ec;
        // The error_code overload keeps an unreadable folder from throwing; it just counts as not
        // found.
        const fs::path p = fs::path(d) / fileName;
        if (fs::exists(p, ec)) return p.string();
    }
    return {};
}

Font& Font::Default() {
    static Font font;
    return font;
}

Font::Font() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Font: TTF_Init failed: ") + TTF_GetError());
        return;
    }
    _paths[0] = FindFontFile("DejaVuSans.ttf");
    _paths[1] = FindFontFile("DejaVuSans-Bold.ttf");
    // Without the bold file, bold text falls back to the regular one, so only a missing regular
    // font turns text off.
    if (_paths[1].empty()) _paths[1] = _paths[0];
    _ok = !_paths[0].empty();
    if (!_ok) Log::Error("Font: DejaVuSans.ttf not found");
    _glyphs.reserve(1024);
    _advances.reserve(2048);
}

Font::~Font() {
    _faces.clear();
    // TTF_Quit is left to process exit: other users of SDL_ttf may still hold fonts.
}

// Expects a size already clamped by the caller, since the size goes straight into the key. The
// returned pointer stays owned by _faces.
Font::Face* Font::GetFace(int pixelSize, FontStyle style, int outline) {
    if (!_ok) return nullptr;
    const auto key = FaceKey(pixelSize, style, outline);
    if (auto it = _faces.find(key); it != _faces.end()) return it->second.get();
    auto face = std::make_unique<Face>();
    const std::string& path = _paths[static_cast<int>(style)];
    // Point size equals pixel size at the 72 dpi SDL_ttf assumes.
    face->font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!face->font) {
        Log::Error("Font: cannot open " + path + ": " + TTF_GetError());
        // Later calls now return nullptr at the top, so a broken file is not reopened and logged
        // on each lookup.
        _ok = false;
        return nullptr;
    }
    TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
    // The outline is a setting of the open font itself, which is why each outline width has its
    // own face.
    if (outline > 0) TTF_SetFontOutline(face->font, outline);
    return _faces.emplace(key, std::move(face)).first->second.get();
}

float Font::Ascent(int px, FontStyle style) {
    auto* f = GetFace(ClampSize(px), style, 0);
    return f ? static_cast<float>(TTF_FontAscent(f->font)) : 0.0f;
}
// SDL_ttf measures this from the baseline with up as positive, so it is normally negative.
float Font::Descent(int px, FontStyle style) {
    auto* f = GetFace(ClampSize(px), style, 0);
    return f ? static_cast<float>(TTF_FontDescent(f->font)) : 0.0f;
}
float Font::LineHeight(int px, FontStyle style) {
    auto* f = GetFace(ClampSize(px), style, 0);
    return f ? static_cast<float>(TTF_FontLineSkip(f->font)) : 0.0f;
}

// Rounds to coarser steps as sizes grow, so smoothly scaled text does not open a face and fill the
// atlas for each pixel size: 37 becomes 38, 100 stays 100 and 131 becomes 128.
int Font::QuantizeSize(float px) {
    const int p = static_cast<int>(std::lround(px));
    const int step = p <= 24 ? 1 : p <= 64 ? 2 : p <= 128 ? 4 : 8;
    return ClampSize((p + step / 2) / step * step);
}

float Font::Advance(char32_t cp, int px, FontStyle style) {
    px = ClampSize(px);
    // Face key in the upper 32 bits, code point in the lower, so the two cannot collide.
    const std::uint64_t key = (static_cast<std::uint64_t>(FaceKey(px, style, 0)) << 32) | cp;
    if (auto it = _advances.find(key); it != _advances.end()) return it->second;
    float a = 0.0f;
    if (Face* f = GetFace(px, style, 0)) {
        int minx, maxx, miny, maxy, adv;
        char32_t c = TTF_GlyphIsProvided32(f->font, cp) ? cp : U'?';
        if (TTF_GlyphMetrics32(f->font, c, &minx, &maxx, &miny, &maxy, &adv) == 0) a = static_cast<float>(adv);
    }
    _advances.emplace(key, a);
    return a;
}

// Not cached, unlike Advance: each pair is asked of SDL_ttf again.
float Font::Kerning(char32_t a, char32_t b, int px, FontStyle style) {
    auto* f = GetFace(ClampSize(px), style, 0);
    if (!f) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->font, a, b));
}

const Glyph* Font::GetGlyph(char32_t cp, int px, FontStyle style, int outline) {
    px = ClampSize(px);
    // Clamped before the key is built, so outlines of 15 and 40 share one entry.
    outline = std::clamp(outline, 0, 15);
    const std::uint64_t key = (static_cast<std::uint64_t>(FaceKey(px, style, outline)) << 32) | cp;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    Glyph g;
    Face* face = GetFace(px, style, outline);
    if (!face) return nullptr;
    // The key was built from the requested character, so the question mark is stored under it and
    // the next request is a cache hit.
    if (!TTF_GlyphIsProvided32(face->font, cp)) cp = U'?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = static_cast<float>(adv);
    if (Face* plain = GetFace(px, style, 0); plain && outline > 0) {
        // The advance of an outlined glyph is that of the plain one: outlines do not widen text.
        if (TTF_GlyphMetrics32(plain->font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = static_cast<float>(adv);
    }
    // Blanks keep their advance but get no region, so they take no atlas space; 0xA0 is the
    // no-break space.
    const bool blank = cp == U' ' || cp == U'\t' || cp == 0xA0;
    if (!blank) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderGlyph32_Blended(face->font, static_cast<Uint32>(cp), white);
        if (s) {
            // Fixes the pixel layout so that alpha is the top byte of each 32-bit value, which the
            // shift by 24 below relies on.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                Atlas& atlas = Atlas::Ui();
                g.region = atlas.Allocate(argb->w, argb->h);
                if (g.region.valid()) {
                    std::vector<unsigned char> alpha(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
                    SDL_LockSurface(argb);
                    for (int y = 0; y < argb->h; ++y) {
                        // Rows are stepped by pitch in bytes, as a surface may pad them beyond
                        // width times 4. The alpha buffer has no padding, so its pitch is just the
                        // width.
                        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                        for (int x = 0; x < argb->w; ++x)
                            alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)] =
                                static_cast<unsigned char>(row[x] >> 24);
                    }
                    SDL_UnlockSurface(argb);
                    atlas.WriteAlpha(g.region, alpha.data(), argb->w);
                    g.uv = atlas.UVRect(g.region);
                    // The rendered cell starts at the pen (minus the outline) and its top is
                    // the font's ascent (plus the outline).
                    const float asc = static_cast<float>(TTF_FontAscent(face->font));
                    // With an outline of 2 and a plain ascent of 15, left is -2 and top is 17, so
                    // the letter body stays where the plain glyph would sit.
                    g.left = -static_cast<float>(outline);
                    g.top = asc;
                    g.width = static_cast<float>(argb->w);
                    g.height = static_cast<float>(argb->h);
                    if (outline > 0) {
                        Face* plain = GetFace(px, style, 0);
                        if (plain) g.top = static_cast<float>(TTF_FontAscent(plain->font)) + static_cast<float>(outline);
                    }
                } else {
                    Log::Warning("Font: UI atlas is full; glyph dropped");
                }
                SDL_FreeSurface(argb);
            }
        }
    }
    // Stored even when rendering failed or the atlas was full: the advance still spaces the text,
    // and the same glyph is not tried or logged again.
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace engine
