#pragma once
// A sprite drawn as a quad in the object's local xy plane (or flat on the ground), tinted by
// `color`: footprints, shield bubbles, markers.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    glm::vec2 size{1, 1};       // world units
    bool flatOnGround = false;  // lie in the local xz plane, facing up
    bool billboard = false;     // always face the camera
    bool additive = false;
    int sortingOrder = 0;       // lower first among sprites

    void SetColor(Color c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    std::size_t _registrySlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
