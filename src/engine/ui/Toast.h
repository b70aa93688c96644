#pragma once
// A short message in a pill near the bottom of the screen, over everything else, that takes no
// touches and goes by itself after a few seconds of real time (a paused game does not hold it
// up). It survives a scene change. One toast at a time: a new one replaces the last.

#include <string>

namespace engine {

class Toast {
public:
    static void Show(const std::string& text, double seconds = 2.5);
    static void Hide();
    // The text of the toast on screen, empty when none is.
    static std::string Current();
};

}  // namespace engine
