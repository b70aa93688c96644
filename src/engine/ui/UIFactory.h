#pragma once
// Small builders for screens made in code: stretched and anchored rectangles, labels, plain
// buttons and canvases, plus the shape of a screen factory. Every screen's factory sits next
// to its class and uses these, so screens read alike.

#include <glm/vec2.hpp>
#include <string>

#include "engine/render/Color.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;

// Where a screen factory builds: under `root` (a canvas or a panel of it), and `views`, the
// scene object that holds the scene's views (the factory links its screen in there).
struct ScreenSite {
    RectTransform* root = nullptr;
    GameObject* views = nullptr;
};

// A screen's factory: builds the screen under site.root and links it into site.views.
using ScreenFactory = void (*)(const ScreenSite& site);

struct UIFactory {
    // Fills its parent.
    static RectTransform* Stretch(RectTransform* rt);
    // Anchored at one point of its parent, offset by `position`, of the given size.
    static RectTransform* Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // A full-size child of `parent` with a Text.
    static Text* Label(const char* name, RectTransform* parent, const std::string& text, float size);
    // A coloured 420x160 button with a caption, anchored like Place.
    static Button* TextButton(const char* name, RectTransform* parent, const std::string& caption,
                              Color color, glm::vec2 anchor, glm::vec2 position);
    // A root screen canvas drawn at `order` (higher on top).
    static Canvas* ScreenCanvas(const char* name, int order);
    // The RectTransform of a canvas made by ScreenCanvas.
    static RectTransform* Root(Canvas* canvas);
    // Builds every screen in order (later ones on top).
    template <std::size_t N>
    static void Build(const ScreenSite& site, const ScreenFactory (&factories)[N]) {
        for (ScreenFactory build : factories) build(site);
    }
};

}  // namespace engine
