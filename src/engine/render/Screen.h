#pragma once
// Size of the window's drawable area in pixels. The render system sets it from the window each
// frame; headless runs and tests set it themselves (the portrait default otherwise).

namespace engine {

class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static float aspect() { return static_cast<float>(_width) / static_cast<float>(_height); }
    static void SetSize(int w, int h) {
        _width = w > 0 ? w : 1;
        _height = h > 0 ? h : 1;
    }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine
