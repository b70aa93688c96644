#pragma once
// Reads a screenshot (PNG) for pixel checks in window tests.
//
//   testsupport::Screenshot s(path);
//   ASSERT_TRUE(s.ok());
//   EXPECT_TRUE(s.At(0.5f, 0.1f).Near(0xFDFBF7));   // fractions of width and height from the top left
//   s.Px(12, 40).Luma();                             // a pixel, from the top left
//   s.Luma(x, y, 2);                                 // mean luminance of the 5 x 5 patch around it
//   s.Colours();                                     // how many colours it shows (not a blank picture)

#include <cstddef>
#include <string>

namespace testsupport {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
    // Rec. 601 luminance, 0..255.
    float Luma() const { return 0.299f * static_cast<float>(r) + 0.587f * static_cast<float>(g) + 0.114f * static_cast<float>(b); }
    // Each channel within `tolerance` of the colour 0xRRGGBB.
    bool Near(unsigned rgb, int tolerance = 12) const;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool ok() const { return _px != nullptr; }
    int width() const { return _w; }
    int height() const { return _h; }
    Pixel At(float fx, float fy) const;
    // The pixel at (x, y) from the top left; outside the picture, the nearest one on its edge.
    Pixel Px(int x, int y) const;
    // Mean luminance over the (2 radius + 1)² patch around (x, y).
    float Luma(int x, int y, int radius = 0) const;
    // The darkest luminance within `radius` of (x, y): a thin line's, wherever it falls exactly.
    float DarkestLuma(int x, int y, int radius) const;
    // Distinct colours (5 bits a channel) among every `step`-th pixel.
    std::size_t Colours(int step = 1) const;
    // The same picture in greyscale (luminance), for a person to look at.
    bool WriteGrey(const std::string& path) const;

private:
    unsigned char* _px = nullptr;
    int _w = 0, _h = 0;
};

}  // namespace testsupport
