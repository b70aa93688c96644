#pragma once
// Runs the UI each frame: applies layout groups, walks every canvas top-down (sibling order is
// drawing order) into a flat node list with screen matrices, inherited alpha, interactivity
// and clipping; feeds the frame's pointer stream to the event system; fills one draw list per
// canvas for the renderer. Also owns the F3 debug overlay. The walk before the pointer events
// runs on frames that have pointer events or an enabled layout group; on the others the node
// list is left empty until drawing (or a caller) lays out.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class Canvas;
class Graphic;
class RectTransform;

struct UINode {
    RectTransform* rect;
    Graphic* graphic;  // may be null
    Canvas* canvas;    // root canvas
    glm::mat4 matrix;  // local -> screen pixels (or world units)
    glm::vec4 local;   // local rectangle x, y, w, h
    glm::ivec4 clip;   // scissor in screen pixels; w < 0 = none
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

class UISystem {
public:
    // Hooks the UI into the engine's frame (pointer events after the frame's updates,
    // draw lists for the renderer when one is installed).
    static void Install(Engine& engine);
    static void Uninstall();
    static bool installed();

    // Layout groups and the node list; run before hit-tests and drawing.
    static void UpdateLayout();
    // Feeds this frame's pointer events (window pixels, origin top left) to the event system.
    static void ProcessInput();
    // Fills the canvases' draw lists and submits them to the current renderer.
    static void BuildDrawLists();

    static const std::vector<UINode>& nodes();
    // Window pixels (origin top left) to screen pixels (origin bottom left).
    static glm::vec2 WindowToScreen(glm::vec2 window);
    static bool CanInteract(const RectTransform* rt);

    static bool debugOverlayVisible();
    static void SetDebugOverlayVisible(bool visible);
};

}  // namespace engine
