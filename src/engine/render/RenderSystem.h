#pragma once
// Connects a renderer to the engine: the GL renderer when a window is open, the null renderer
// otherwise. Draws once per frame in the render phase, after the window cleared the frame.


namespace engine {

class Engine;
class Renderer;

class RenderSystem {
public:
    // Replaces any installed renderer. `forceNull` keeps the null renderer even with a window.
    static Renderer& Install(Engine& engine, bool forceNull = false);
    static void Uninstall();
    static Renderer* renderer();
    // Draws a frame at once (tests and screenshots outside the frame loop).
    static void RenderNow();
};

}  // namespace engine
