#pragma once
// The small set of building blocks the game's screens are made of, in the game's look: rounded
// panels, outlined bold labels, icons and buttons that click (every button gets its sound).

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace Game::UI {

class HudWidgets {
public:
    HudWidgets() = delete;

    // The panel colour of the game's dark translucent pills.
    static constexpr engine::Color kShade{0.10f, 0.12f, 0.20f, 0.62f};
    static constexpr engine::Color kWhite{1, 1, 1, 1};
    // Anchors the screens place their parts by.
    static constexpr glm::vec2 kTop{0.5f, 1.0f};
    static constexpr glm::vec2 kCentre{0.5f, 0.5f};

    // An empty UI object stretched over its parent.
    static engine::RectTransform* Stretched(const char* name, engine::RectTransform* parent);

    // A sprite image placed at `at` (anchor = pivot) of `parent`; nine-sliced for the rounded
    // sprites. Decorative: it takes no pointer events.
    static engine::Image* Panel(engine::RectTransform* parent, const char* name, glm::vec2 at, glm::vec2 position,
                                glm::vec2 size, engine::Color colour, const char* sprite = "rounded");
    // A label stretched over its parent (insets left, bottom, right, top).
    static engine::Text* Label(engine::RectTransform* parent, const char* name, const std::string& text, float size,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
    static engine::Image* Icon(engine::RectTransform* parent, const char* sprite, glm::vec2 at, glm::vec2 position,
                               float size, engine::Color colour);
    // A rounded button with a caption (and its click sound).
    static engine::Button* TextButton(engine::RectTransform* parent, const char* name, const std::string& caption,
                                      engine::Color colour, glm::vec2 at, glm::vec2 position, glm::vec2 size,
                                      float fontSize = 64.0f);
    // Gives a bold label the game's outline and drop shadow.
    static void Outline(engine::Text* text, float width = 5.0f);
};

}  // namespace Game::UI
