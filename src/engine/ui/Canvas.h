#pragma once
// Root of a UI tree. Screen canvases scale the 1080 x 1920 portrait reference to the window
// (matching width and height by `matchWidthOrHeight`); an overlay canvas with constant pixel
// size uses window pixels as its units. World canvases sit on a 3D object (labels, bubbles)
// and can turn to face the camera.

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top and is hit first
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 = width, 1 = height
    float constantScale = 1.0f;
    // World canvases: world units per canvas unit, and whether the canvas faces the camera.
    float worldScale = 0.01f;
    bool faceCamera = false;
    // Canvases facing the camera: the largest share of the screen's height they may fill. A
    // closer or zoomed-in view shrinks them to it, so a name label stays a label in a close-up
    // (0: they grow with the view like any object).
    float maxScreenShare = 0.0f;
    // Canvases facing the camera: slide back inside the screen (never resized), `screenMargin`
    // pixels from its edges, while the object they sit over (their parent, else themselves)
    // stands in view; once it has left the view (off screen, behind the camera) the canvas is
    // not shown. Nothing moves but the drawing.
    bool keepOnScreen = false;
    float screenMargin = 8.0f;

    float scaleFactor() const;
    // Pixels per canvas unit used to rasterise text crisply.
    float rasterScale() const;
    bool isRootCanvas() const;
    // The camera world canvases face and are hit-tested with (main camera by default).
    Camera* worldCamera = nullptr;
    Camera* eventCamera() const;
    // False for a world canvas kept on screen whose object has left the view (not shown then).
    bool anchorInView() const;

    DrawList _list;
    std::size_t _registrySlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
