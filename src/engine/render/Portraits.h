#pragma once
// Small pictures of 3D models for icons (skins in the shop, the home avatar): the model is
// moved to a hidden studio, framed from the front by its own camera and drawn once into a
// texture; the studio and the model are then destroyed. Without a GL renderer (headless) the
// sprite stays transparent.

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;

class Portraits {
public:
    // Layer the studio draws (the game's cameras may leave it out of their culling masks).
    static constexpr int kLayer = 31;

    // Takes ownership of `model` (a fresh copy made for the picture).
    static SpritePtr Capture(GameObject* model, int size = 256, Color background = Colors::Clear);
};

}  // namespace engine
