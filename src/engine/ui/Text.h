#pragma once
// Text in a rectangle with wrapping, nine alignments, outline and shadow for readability over
// the 3D scene, optional shrink-to-fit, and rich-text tags: <b>, <color=#RRGGBB[AA]>,
// <size=N>, <u>, <br> and <link="id">...</link>. Links keep their boxes so a click can be
// mapped to the link under it. Layout is redone only when something that affects it changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Camera;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextLink {
    std::string id;
    std::string text;
    std::vector<glm::vec4> boxes;  // local units: x, y, w, h (one per line the link spans)
    const std::string& GetLinkID() const { return id; }
};

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string_view t);
    void SetText(const std::string& t) { SetText(std::string_view(t)); }
    void SetText(const char* t) { SetText(std::string_view(t)); }

    float fontSize = 48.0f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Regular;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Color outlineColor{0, 0, 0, 0.6f};
    float outlineWidth = 0.0f;  // canvas units; 0 = none
    Color shadowColor{0, 0, 0, 0.35f};
    glm::vec2 shadowOffset{0, 0};  // canvas units; zero = none
    bool autoSize = false;         // shrink (down to minFontSize) until the text fits
    float minFontSize = 16.0f;

    const std::vector<TextLink>& links() const { return _links; }
    // Index of the link under a screen point, or -1.
    int FindIntersectingLink(glm::vec2 screen, const Camera* camera = nullptr);
    // Size the text needs at the current font size (canvas units), unwrapped width.
    float preferredWidth();
    float preferredHeight();
    // Pen position (local units, on the baseline) before the given character of the visible
    // text (tags excluded); index = character count gives the end. For carets.
    glm::vec2 CaretPosition(std::size_t charIndex);
    float lineHeight() const { return _lineHeight; }
    std::size_t characterCount();
    // The font size actually used after shrink-to-fit.
    float resolvedFontSize() const { return _resolvedSize; }

    void Populate(UIMesh& mesh, const glm::vec4& rect, float pixelsPerUnit) override;
    // Brings the layout up to date for a rectangle (called by Populate and hit-tests).
    void EnsureLayout(const glm::vec4& rect, float pixelsPerUnit);

private:
    struct Style {
        Color color;
        bool hasColor;
        float size;
        FontStyle style;
        bool underline;
        int link;
    };
    struct Ch {
        char32_t cp;
        std::uint16_t style;
        float adv;  // local units
    };
    struct Laid {
        const Glyph* glyph;
        const Glyph* outline;
        glm::vec2 pen;
        float scale;
        std::uint16_t style;
    };
    void Parse();
    void Layout(const glm::vec4& rect, float ppu, float sizeFactor, bool commit, float& outW, float& outH);

    std::string _text;
    bool _parsed = false;
    std::vector<Ch> _chars;
    std::vector<Style> _styles;
    std::vector<Laid> _laid;
    std::vector<glm::vec4> _underlines;  // x, y, w, h with the style in _underlineStyles
    std::vector<std::uint16_t> _underlineStyles;
    std::vector<TextLink> _links;
    std::vector<glm::vec2> _charPos;  // one per character plus the end
    float _lineHeight = 0.0f;
    std::uint64_t _layoutKey = 0;
    float _resolvedSize = 0.0f;
    glm::vec4 _lastRect{0};
    float _lastPpu = 1.0f;
};

}  // namespace engine
