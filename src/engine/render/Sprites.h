#pragma once
// Procedural sprites drawn once into the UI atlas: white shapes that images tint (circle,
// rounded box, star, arrow, lock, play, gear, ...) and a few coloured ones (coin). The rounded
// boxes carry nine-slice borders so panels and buttons of any size keep round corners.

#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class Sprites {
public:
    // Known names: "white", "circle", "ring", "dot" (soft), "shadow", "rounded",
    // "roundedSmall", "pill", "star", "arrow", "coin", "lock", "play", "gear", "check",
    // "cross", "heart", "footprint", "triangle", "bar", "noise". Unknown names give "white".
    static SpritePtr Get(std::string_view name);

    static SpritePtr White() { return Get("white"); }
    static SpritePtr Circle() { return Get("circle"); }
    static SpritePtr Rounded() { return Get("rounded"); }
    static SpritePtr Coin() { return Get("coin"); }
};

}  // namespace engine
