/*
 * Turns a string with simple markup into positioned glyph quads. Parse splits the text into
 * characters, each pointing at a style, and collects the links. Layout breaks them into lines and
 * either measures only or also stores glyphs, caret positions, link boxes and underlines.
 * EnsureLayout runs both when their inputs have changed, so Populate, CaretPosition and
 * FindIntersectingLink go through it before they read the stored results. The preferred sizes use
 * the measuring pass alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // Counts the continuation bytes that the lead byte announces; a stray continuation byte gives
    // -1.
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (n < 0) return 0xFFFD;
    // The shift trims the mask to the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or
    // three followers. Bytes C3 A9 give 3, then 3 * 64 + 41 = 233, U+00E9.
    char32_t cp = c & (0x3F >> n);
    for (int k = 0; k < n; ++k) {
        // The offending byte is not consumed, so it is read afresh as the start of the next
        // character. The lead byte was, so the caller still moves forward.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Takes six digits, or eight with alpha last, with or without '#'. "#FF000080" gives red at
// 128/255, about 0.5. On failure `out` stays untouched, so the caller can try the colour names
// next.
bool ParseHexColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    std::uint32_t x = 0;
    for (char ch : v) {
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        x = (x << 4) | static_cast<std::uint32_t>(d);
    }
    if (v.size() == 6)
        out = ColorRGB(x);
    else
        out = ColorRGB(x >> 8, static_cast<float>(x & 0xFF) / 255.0f);
    return true;
}

// Matching is exact, so names must be lower case.
bool NamedColor(std::string_view v, Color& out) {
    struct N {
        const char* name;
        std::uint32_t rgb;
    };
    static const N names[] = {{"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF3B3B}, {"green", 0x3CCB5A},
                              {"blue", 0x3A7BFF},  {"yellow", 0xFFD23F}, {"orange", 0xFF9A2E}, {"grey", 0x9AA0A6}};
    for (const auto& n : names)
        if (v == n.name) return out = ColorRGB(n.rgb), true;
    return false;
}

// Quotes go only when the same mark stands at both ends; otherwise the value is kept whole.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Each step depends on the hash so far, so the order in which values are fed in matters.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull; }
// Copies the bit pattern, since reading a float through an integer pointer is undefined behaviour.
// 0.0 and -0.0 therefore hash differently.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

void Text::SetText(std::string_view t) {
    // Setting the same text again keeps the parsed characters and the layout, so callers may do so
    // every frame.
    if (t == _text) return;
    _text.assign(t.data(), t.size());
    _parsed = false;
}

// Walks the text once with a current style. An accepted opening tag saves that style on the stack
// and a closing tag restores it; rejected tags fall through and are shown as written.
void Text::Parse() {
    _chars.clear();
    _styles.clear();
    _links.clear();
    std::vector<Style> stack;
    // hasColor starts false, which makes Populate use the label's colour at drawing time instead
    // of the copy stored here.
    Style cur{_color, false, 1.0f, fontStyle, false, -1};
    auto styleIndex = [&]() -> std::uint16_t {
        const auto same = [](const Style& a, const Style& b) {
            return a.color == b.color && a.hasColor == b.hasColor && a.size == b.size && a.style == b.style &&
                   a.underline == b.underline && a.link == b.link;
        };
        // Compares with the last entry only: neighbouring characters share an index, while a style
        // that returns after another one gets a new entry.
        if (_styles.empty() || !same(_styles.back(), cur)) _styles.push_back(cur);
        return static_cast<std::uint16_t>(_styles.size() - 1);
    };
    std::string_view s = _text;
    std::size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            const std::size_t close = s.find('>', i);
            // Without a closing '>' the '<' is an ordinary character.
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool handled = true;
                const bool end = !tag.empty() && tag[0] == '/';
                std::string_view name = end ? tag.substr(1) : tag;
                std::string_view value;
                if (auto eq = name.find('='); eq != std::string_view::npos) {
                    value = Unquote(name.substr(eq + 1));
                    name = name.substr(0, eq);
                }
                if (name == "br" && !end) {
                    _chars.push_back({U'\n', styleIndex(), 0});
                } else if (name == "b" || name == "color" || name == "size" || name == "u" || name == "link") {
                    if (end) {
                        // Names are not compared: a known closing tag undoes the latest open one
                        // whatever its kind, and with nothing open it just disappears.
                        if (!stack.empty()) {
                            cur = stack.back();
                            stack.pop_back();
                        }
                    } else {
                        Style next = cur;
                        if (name == "b") next.style = FontStyle::Bold;
                        if (name == "u") next.underline = true;
                        if (name == "color") {
                            Color c;
                            if (ParseHexColor(value, c) || NamedColor(value, c))
                                next.color = c, next.hasColor = true;
                            else
                                handled = false;
                        }
                        if (name == "size") {
                            // strtof needs a terminated string, which a view does not promise,
                            // hence the copy. It stops at the first character that is not part of
                            // a number, so "30px" reads as 30.
                            const float v = std::strtof(std::string(value).c_str(), nullptr);
                            // The size is kept as a ratio: 60 in a label of 40 is stored as 1.5,
                            // so it shrinks along with the rest under auto-size.
                            if (v > 0)
                                next.size = v / std::max(fontSize, 1.0f);
                            else
                                handled = false;
                        }
                        if (name == "link") {
                            // The link's index is its place in the list, so it must be taken
                            // before the push.
                            next.link = static_cast<int>(_links.size());
                            _links.push_back({std::string(value), {}, {}});
                        }
                        if (handled) {
                            stack.push_back(cur);
                            cur = next;
                        }
                    }
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const std::size_t start = i;
        const char32_t cp = NextCodepoint(s, i);
        // Dropping the carriage return makes a CR LF pair count as one line break.
        if (cp == U'\r') continue;
        _chars.push_back({cp, styleIndex(), 0});
        // Copies the original bytes, so a link's text stays UTF-8 and leaves out the markup inside
        // it.
        if (cur.link >= 0) _links[static_cast<std::size_t>(cur.link)].text.append(s.substr(start, i - start));
    }
    _parsed = true;
    // Clears the key so that EnsureLayout does not mistake the old layout for that of the new
    // text.
    _layoutKey = 0;
}

// Needs Parse to have run. Without `commit` it reports only width and height and leaves the stored
// layout alone, which lets auto-size and the preferred sizes try out settings. `factor` scales all
// styles alike.
void Text::Layout(const glm::vec4& rect, float ppu, float factor, bool commit, float& outW, float& outH) {
    Font& font = Font::Default();
    // Glyphs are rasterised at a few quantised pixel sizes (window sizes and shrink-to-fit then
    // reuse them) and their quads scaled to the exact size asked for.
    auto wanted = [&](const Style& st) { return std::max(4.0f, fontSize * factor * st.size * ppu); };
    auto px = [&](const Style& st) { return Font::QuantizeSize(wanted(st)); };
    // If 37 pixels are wanted, the raster size is 40 and ppu is 2, the unit is 0.4625. An advance
    // of 20 raster pixels then becomes 9.25 local units, or 18.5 on screen.
    auto unit = [&](const Style& st) { return wanted(st) / static_cast<float>(px(st)) / ppu; };  // local units per raster pixel
    const float scale = 1.0f / ppu;  // local units per screen pixel

    // Advances.
    for (std::size_t i = 0; i < _chars.size(); ++i) {
        Ch& c = _chars[i];
        const Style& st = _styles[c.style];
        if (c.cp == U'\n') {
            c.adv = 0;
            continue;
        }
        float adv = font.Advance(c.cp, px(st), st.style);  // metrics only: measuring rasterises nothing
        if (i > 0 && _chars[i - 1].style == c.style && _chars[i - 1].cp != U'\n') adv += font.Kerning(_chars[i - 1].cp, c.cp, px(st), st.style);
        c.adv = adv * unit(st);
    }

    // Line breaking.
    struct Line {
        // Characters from `begin` up to `end` are drawn; those from `end` up to `next` are the
        // line break or the space swallowed by wrapping.
        std::size_t begin, end, next;
        float width, ascent, descent, height;
    };
    auto lineNextStart = [](const Line& l) { return l.next; };
    static thread_local std::vector<Line> lines;
    lines.clear();
    const float maxW = rect.z;
    std::size_t start = 0;
    while (start <= _chars.size()) {
        float x = 0;
        std::size_t i = start, lastSpace = static_cast<std::size_t>(-1), end = _chars.size(), next = _chars.size() + 1;
        for (; i < _chars.size(); ++i) {
            const Ch& c = _chars[i];
            if (c.cp == U'\n') {
                end = i, next = i + 1;
                break;
            }
            if (c.cp == U' ') lastSpace = i;
            // With characters 10 wide and a limit of 35, "ab cde" overflows at 'c' and breaks at
            // the space, leaving "cde" for the next line. A word without a usable space is cut
            // where it overflows. Requiring i > start keeps at least one character per line, so a
            // very narrow box cannot stall the loop.
            if (wrap && x + c.adv > maxW + 1e-3f && i > start && c.cp != U' ') {
                if (lastSpace != static_cast<std::size_t>(-1) && lastSpace > start)
                    end = lastSpace, next = lastSpace + 1;
                else
                    end = i, next = i;
                break;
            }
            x += c.adv;
        }
        if (i >= _chars.size()) end = _chars.size(), next = _chars.size() + 1;
        Line ln{start, end, next, 0, 0, 0, 0};
        // Spaces at the end of a line do not count towards its width, or centred and right-aligned
        // lines would look shifted.
        std::size_t trimmed = end;
        while (trimmed > start && _chars[trimmed - 1].cp == U' ') --trimmed;
        for (std::size_t k = start; k < trimmed; ++k) ln.width += _chars[k].adv;
        const std::uint16_t baseStyle = start < _chars.size() ? _chars[std::min(start, _chars.size() - 1)].style : 0;
        auto measure = [&](std::uint16_t si) {
            const Style& st = _styles.empty() ? Style{_color, false, 1, fontStyle, false, -1} : _styles[si];
            const int p = px(st);
            const float u = unit(st);
            // The line takes the extremes of all its styles. Descent is negative below the
            // baseline, hence the minimum. Line spacing stretches only the step to the next line.
            ln.ascent = std::max(ln.ascent, font.Ascent(p, st.style) * u);
            ln.descent = std::min(ln.descent, font.Descent(p, st.style) * u);
            ln.height = std::max(ln.height, font.LineHeight(p, st.style) * u * lineSpacing);
        };
        // An empty line has no characters to measure, so it borrows the style at its start, which
        // keeps blank lines from collapsing to nothing.
        if (_styles.empty() || start == end)
            measure(baseStyle);
        for (std::size_t k = start; k < end; ++k) measure(_chars[k].style);
        lines.push_back(ln);
        start = next;
    }

    float totalH = 0, maxLineW = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // The last line counts only its ink height, without spacing below. Three lines of height
        // 50, ascent 36 and descent -10 make 50 + 50 + 46 = 146.
        totalH += l + 1 < lines.size() ? lines[l].height : (lines[l].ascent - lines[l].descent);
        maxLineW = std::max(maxLineW, lines[l].width);
    }
    outW = maxLineW;
    outH = totalH;
    if (!commit) return;

    _laid.clear();
    // One entry more than there are characters, for the caret after the last one.
    _charPos.assign(_chars.size() + 1, glm::vec2(rect.x, rect.y + rect.w));
    _lineHeight = lines.empty() ? 0.0f : lines.front().ascent - lines.front().descent;
    _underlines.clear();
    _underlineStyles.clear();
    for (auto& l : _links) l.boxes.clear();
    const int a = static_cast<int>(alignment);
    // The alignment value counts along rows of three: the remainder is left, centre, right and the
    // quotient is top, middle, bottom. Value 5 is right and middle.
    const int h = a % 3, v = a / 3;
    float top = v == 0 ? rect.y + rect.w : v == 1 ? rect.y + rect.w * 0.5f + totalH * 0.5f : rect.y + totalH;
    // A wanted outline is at least one pixel wide, so it does not vanish at small scales.
    const int outlinePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
    for (const Line& ln : lines) {
        const float baseline = top - ln.ascent;
        float x = h == 0 ? rect.x : h == 1 ? rect.x + (rect.z - ln.width) * 0.5f : rect.x + rect.z - ln.width;
        int linkOpen = -1;
        float linkX = 0;
        float ulX = 0;
        int ulStyle = -1;
        for (std::size_t k = ln.begin; k < ln.end; ++k) {
            const Ch& c = _chars[k];
            const Style& st = _styles[c.style];
            const int p = px(st);
            // A box is closed whenever the link changes and again at the end of the line, so a
            // link that wraps gets one box per line.
            if (st.link != linkOpen) {
                if (linkOpen >= 0) _links[static_cast<std::size_t>(linkOpen)].boxes.push_back({linkX, baseline + ln.descent, x - linkX, ln.ascent - ln.descent});
                linkOpen = st.link;
                linkX = x;
            }
            // The style index, not just the flag, marks an underline run, since one bar has one
            // colour: a colour change inside underlined text starts a new bar.
            const int ul = st.underline ? c.style : -1;
            if (ul != ulStyle) {
                if (ulStyle >= 0) {
                    // The bar is never thinner than two screen pixels.
                    _underlines.push_back({ulX, baseline - 0.12f * ln.ascent, x - ulX, std::max(0.06f * ln.ascent, scale * 2)});
                    _underlineStyles.push_back(static_cast<std::uint16_t>(ulStyle));
                }
                ulStyle = ul;
                ulX = x;
            }
            _charPos[k] = {x, baseline};
            // Blanks move the pen but need no quad; they still get a caret position above.
            if (c.cp != U' ' && c.cp != U'\t') {
                const Glyph* g = font.GetGlyph(c.cp, p, st.style);
                const Glyph* og = outlinePx > 0 ? font.GetGlyph(c.cp, p, st.style, outlinePx) : nullptr;
                if (g) _laid.push_back({g, og, {x, baseline}, unit(st), c.style});
            }
            x += c.adv;
        }
        // The swallowed characters, and the end of the text on the last line, get the pen's final
        // position so that a caret there stands at the line's end. After a cut inside a word there
        // is nothing to fill.
        for (std::size_t k = ln.end; k < std::min(lineNextStart(ln), _charPos.size()); ++k) _charPos[k] = {x, baseline};
        if (linkOpen >= 0) _links[static_cast<std::size_t>(linkOpen)].boxes.push_back({linkX, baseline + ln.descent, x - linkX, ln.ascent - ln.descent});
        if (ulStyle >= 0) {
            _underlines.push_back({ulX, baseline - 0.12f * ln.ascent, x - ulX, std::max(0.06f * ln.ascent, scale * 2)});
            _underlineStyles.push_back(static_cast<std::uint16_t>(ulStyle));
        }
        top -= ln.height;
    }
}

// Hashes the inputs that affect geometry and returns early when none has changed. Colours are left
// out because Populate looks them up while drawing. The text is not hashed either: Parse resets
// the key instead.
void Text::EnsureLayout(const glm::vec4& rect, float ppu) {
    if (!_parsed) Parse();
    std::uint64_t key = 0xcbf29ce484222325ull;
    for (float f : {rect.z, rect.w, rect.x, rect.y, ppu, fontSize, lineSpacing, outlineWidth, minFontSize}) key = Mix(key, Bits(f));
    // Each setting has its own bits: alignment from 0, wrap at 8, auto-size at 9, font style at 10
    // and 11, rich text at 12. A new setting needs free bits.
    key = Mix(key, static_cast<std::uint64_t>(alignment) | (static_cast<std::uint64_t>(wrap) << 8) | (static_cast<std::uint64_t>(autoSize) << 9) |
                       (static_cast<std::uint64_t>(fontStyle) << 10) | (static_cast<std::uint64_t>(richText) << 12));
    if (key == _layoutKey) return;
    _layoutKey = key;
    _lastRect = rect;
    _lastPpu = ppu;
    float factor = 1.0f, w = 0, h = 0;
    if (autoSize && fontSize > 0) {
        // Capped at 1, so a minimum above the font size does not enlarge the text.
        const float minFactor = std::min(1.0f, minFontSize / fontSize);
        for (;;) {
            Layout(rect, ppu, factor, false, w, h);
            if ((h <= rect.w + 0.5f && (wrap || w <= rect.z + 0.5f)) || factor <= minFactor) break;
            // Tries 1, 0.92, 0.846 and so on until the text fits. With size 64 and minimum 32 the
            // last try is exactly 0.5; text still too large there is laid out anyway and
            // overflows.
            factor = std::max(minFactor, factor * 0.92f);
        }
    }
    _resolvedSize = fontSize * factor;
    Layout(rect, ppu, factor, true, w, h);
}

// Quads are added back to front: shadows, outlines, glyphs, then underlines. Each layer is
// finished for the whole text before the next begins, so one letter's outline cannot cover its
// neighbour's face.
void Text::Populate(UIMesh& mesh, const glm::vec4& rect, float ppu) {
    EnsureLayout(rect, ppu);
    mesh.SetTexture(nullptr);
    auto colorOf = [&](std::uint16_t si) {
        const Style& st = _styles[si];
        // A tagged colour keeps its own hue but its alpha is multiplied by the label's, so fading
        // the label fades tagged words too: 0.8 under 0.5 gives 0.4.
        Color c = st.hasColor ? Color(glm::vec3(st.color), st.color.a * _color.a) : _color;
        return c * stateTint;
    };
    auto quad = [&](const Laid& l, const Glyph* g, glm::vec2 offset, Color c) {
        if (!g || !g->region.valid()) return;
        const float x0 = l.pen.x + g->left * l.scale + offset.x;
        // `top` is measured upwards from the baseline, so this is the quad's upper edge.
        const float y1 = l.pen.y + g->top * l.scale + offset.y;
        mesh.Rect({x0, y1 - g->height * l.scale}, {x0 + g->width * l.scale, y1}, g->uv, c);
    };
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        for (const Laid& l : _laid) {
            Color c = shadowColor;
            // Shadow and outline follow the alpha of the glyph they belong to, including the state
            // tint.
            c.a *= colorOf(l.style).a;
            // With an outline present the shadow takes the wider outlined shape.
            quad(l, outlineWidth > 0 && l.outline ? l.outline : l.glyph, shadowOffset, c);
        }
    }
    if (outlineWidth > 0) {
        for (const Laid& l : _laid) {
            Color c = outlineColor;
            c.a *= colorOf(l.style).a;
            quad(l, l.outline, {0, 0}, c);
        }
    }
    for (const Laid& l : _laid) quad(l, l.glyph, {0, 0}, colorOf(l.style));
    // A UV rectangle of zero size reads one white spot of the atlas, so the bar gets a flat
    // colour.
    const glm::vec4 white = {Atlas::Ui().whiteUV(), 0, 0};
    for (std::size_t i = 0; i < _underlines.size(); ++i) {
        const glm::vec4& u = _underlines[i];
        mesh.Rect({u.x, u.y}, {u.x + u.z, u.y + u.w}, white, colorOf(_underlineStyles[i]));
    }
}

// Counts parsed characters, not bytes or markup. An index past the end gives the end of the text,
// and the y value is the line's baseline.
glm::vec2 Text::CaretPosition(std::size_t i) {
    if (RectTransform* rt = rectTransform()) {
        Canvas* c = rt->canvas();
        EnsureLayout(rt->rect(), c ? c->rasterScale() : 1.0f);
    }
    if (_charPos.empty()) return {0, 0};
    return _charPos[std::min(i, _charPos.size() - 1)];
}

std::size_t Text::characterCount() {
    if (!_parsed) Parse();
    return _chars.size();
}

// Returns the first link whose box holds the point, edges included, or -1. The layout must be
// brought up to date first, since it fills the boxes.
int Text::FindIntersectingLink(glm::vec2 screen, const Camera* camera) {
    RectTransform* rt = rectTransform();
    if (!rt) return -1;
    Canvas* c = rt->canvas();
    EnsureLayout(rt->rect(), c ? c->rasterScale() : 1.0f);
    glm::vec2 local;
    if (!rt->ScreenPointToLocal(screen, local, camera)) return -1;
    for (std::size_t i = 0; i < _links.size(); ++i)
        for (const auto& b : _links[i].boxes)
            if (local.x >= b.x && local.x <= b.x + b.z && local.y >= b.y && local.y <= b.y + b.w) return static_cast<int>(i);
    return -1;
}

float Text::preferredWidth() {
    if (!_parsed) Parse();
    RectTransform* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    float w = 0, h = 0;
    const bool oldWrap = wrap;
    // Layout reads `wrap` from the object, so it is switched off for the measurement and put back
    // afterwards. Only explicit line breaks then split the text.
    wrap = false;
    Layout({0, 0, 1e9f, 1e9f}, c ? c->rasterScale() : 1.0f, 1.0f, false, w, h);
    wrap = oldWrap;
    return w;
}

// Wraps at the rectangle's present width, so set the width before asking for the height. Measured
// at the full font size, without the auto-size shrink.
float Text::preferredHeight() {
    if (!_parsed) Parse();
    RectTransform* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    float w = 0, h = 0;
    Layout({0, 0, rt ? rt->rect().z : 1e9f, 1e9f}, c ? c->rasterScale() : 1.0f, 1.0f, false, w, h);
    return h;
}

}  // namespace engine
