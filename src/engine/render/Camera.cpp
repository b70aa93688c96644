/*
 * Turns the object's transform, the field of view and the clip planes into view and projection
 * matrices, and uses them to carry points between world, viewport and screen. The matrices are
 * rebuilt on every call, so a moved camera or a resized target counts at once, but converting many
 * points repeats the work. Cameras enter a registry when constructed and leave it when destroyed,
 * and main() searches that registry.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"

namespace engine {

Camera::Camera() { Registry<Camera>::Add(this, _registrySlot); }
Camera::~Camera() { Registry<Camera>::Remove(this, _registrySlot); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::items()) {
        // Cameras that draw into a texture are passed over even when tagged, so main() is one that
        // draws to the screen.
        if (c->IsDestroying() || !c->isActiveAndEnabled() || c->targetTexture) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// At 180 degrees the tangent of the half angle has no finite value and the projection breaks down;
// 0 would divide by zero.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

glm::mat4 Camera::viewMatrix() const {
    // World space is y up with forward = +z; GL's view space looks down -z, so flip z after
    // undoing the camera's position and rotation (scale is ignored).
    const Transform* t = transform();
    // The conjugate of a unit quaternion is its inverse, so this undoes the rotation.
    const glm::mat4 rot = glm::mat4_cast(glm::conjugate(t->rotation()));
    const glm::mat4 view = rot * glm::translate(glm::mat4(1.0f), -t->position());
    // A point 5 units ahead has z = 5 here and becomes -5, which the projection turns into w = 5.
    // The mirroring also reverses triangle winding.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(_fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // Keeps the division finite for points in the camera's own plane. The returned z is the
    // unclamped w: the distance in front, negative behind, where x and y come out mirrored.
    const float w = std::abs(clip.w) < 1e-9f ? 1e-9f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, clip.w};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray r = ScreenPointToRay({screen.x, screen.y});
    // z is the distance along the camera's forward, not along the ray.
    const float along = glm::dot(r.direction, transform()->forward());
    // A ray 60 degrees off forward has along = 0.5, so z = 10 needs 20 units along it. Starting at
    // the camera's position works because every perspective ray passes through it.
    return transform()->position() + r.direction * (screen.z / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane rather than
    // at the camera.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

}  // namespace engine
