#pragma once
// Perspective camera on its object's transform (looks along forward, +z). The vertical field
// of view is the zoom. Screen points are pixels with the origin at the bottom left, y up; z of
// a screen point is the distance in front of the camera.

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();

    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane = 0.1f;
    float farClipPlane = 400.0f;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
    bool clearColor = true;
    int depth = 0;                      // cameras draw in increasing depth
    std::uint32_t cullingMask = ~0u;    // layers drawn
    TexturePtr targetTexture;           // draw into a texture instead of the screen
    bool renderOnce = false;            // with a target: draw one frame, then disable itself

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Screen point with z = distance in front of the camera back to a world point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    std::size_t _registrySlot = static_cast<std::size_t>(-1);

private:
    float _fieldOfView = 60.0f;
};

}  // namespace engine
