#pragma once
// Reads a screenshot (PNG) for pixel checks in window tests.
//
//   testsupport::Screenshot s(path);
//   ASSERT_TRUE(s.ok());
//   EXPECT_TRUE(s.At(0.5f, 0.1f).Near(0xFDFBF7));   // fractions of width and height from the top left

#include <string>

namespace testsupport {

struct Pixel {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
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

private:
    unsigned char* _px = nullptr;
    int _w = 0, _h = 0;
};

}  // namespace testsupport
