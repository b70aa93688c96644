/*
 * Returns a sprite whose texture is filled later: Capture only sets up a studio with the model and
 * a one-shot camera, and the picture appears when Renderer::RenderFrame draws that camera.
 * RenderFrame then disables the camera, which PortraitStudio takes as its signal to destroy the
 * studio. Grow measures the model in world space, so the model must be in place before the camera
 * is framed.
 */
#include "engine/render/Portraits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Removes the studio once its camera has drawn (it disables itself after one frame).
class PortraitStudio : public Component {
public:
    Ref<Camera> camera;
    void LateUpdate() override {
        if (!camera || !camera->enabled()) Object::Destroy(gameObject());
    }
};

void SetLayerRecursive(Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (Transform* c : t->children()) SetLayerRecursive(c, layer);
}

// The bits of i pick min or max per axis, so i = 5 gives max x, min y, max z. All eight corners
// are transformed because a rotated box can reach further than its two extreme corners. The first
// corner replaces mn and mx, so their starting zeros never enter the box.
void Grow(Transform* t, glm::vec3& mn, glm::vec3& mx, bool& any) {
    if (auto* r = t->gameObject()->GetComponent<MeshRenderer>(); r && r->mesh() && t->gameObject()->activeInHierarchy()) {
        const Bounds& b = r->mesh()->bounds();
        const glm::mat4& m = t->localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
            mn = any ? glm::min(mn, w) : w;
            mx = any ? glm::max(mx, w) : w;
            any = true;
        }
    }
    for (Transform* c : t->children()) Grow(c, mn, mx, any);
}

}  // namespace

SpritePtr Portraits::Capture(GameObject* model, int size, Color background) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = model ? model->name() + " portrait" : "portrait";
    sprite->texture = Texture::CreateRenderTarget(size, size, sprite->name);
    sprite->size = {static_cast<float>(size), static_cast<float>(size)};
    if (!model) return sprite;
    Renderer* r = Renderer::Current();
    if (!r || r->isNull()) {
        Object::Destroy(model);
        return sprite;
    }
    // Far below the world, where no game camera looks.
    static int slot = 0;
    // Studios share one layer, so only distance keeps them out of each other's pictures; the 17th
    // capture reuses x = 0.
    const glm::vec3 origin{static_cast<float>(slot++ % 16) * 20.0f, -500.0f, 0.0f};
    GameObject* studio = GameObject::Create("PortraitStudio");
    studio->transform()->SetPosition(origin);
    model->transform()->SetParent(studio->transform(), false);
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetLayerRecursive(model->transform(), kLayer);

    glm::vec3 mn{0}, mx{0};
    bool any = false;
    Grow(model->transform(), mn, mx, any);
    if (!any) mn = origin - glm::vec3(0.5f), mx = origin + glm::vec3(0.5f);
    const glm::vec3 centre = (mn + mx) * 0.5f;
    const float radius = std::max(glm::length(mx - mn) * 0.5f, 0.1f);
    // Frame the taller of the two extents seen from the front, with a small margin.
    const float half = std::max({(mx.y - mn.y) * 0.5f, (mx.x - mn.x) * 0.5f, 0.05f}) * 1.12f;

    GameObject* camGo = GameObject::Create("PortraitCamera", studio->transform());
    camGo->SetLayer(kLayer);
    auto* cam = camGo->AddComponent<Camera>();
    cam->targetTexture = sprite->texture;
    cam->renderOnce = true;
    cam->cullingMask = 1u << kLayer;
    cam->backgroundColor = background;
    // The distance below uses half this angle, so change both together: a half extent of 1.12
    // gives 1.12 / tan(15 degrees), about 4.18, plus half the model's depth.
    cam->SetFieldOfView(30.0f);
    cam->depth = -100;
    // Models face +z: look at them from the front, slightly from above.
    const float dist = half / std::tan(glm::radians(15.0f)) + (mx.z - mn.z) * 0.5f;
    const glm::vec3 eye = centre + glm::normalize(glm::vec3(0.0f, 0.25f, 1.0f)) * dist;
    camGo->transform()->SetPosition(eye);
    camGo->transform()->LookAt(centre);
    // The planes reach two radii either side of the centre; the floor of 0.01 keeps near positive
    // when dist is smaller than that.
    cam->nearClipPlane = std::max(0.01f, dist - radius * 2.0f);
    cam->farClipPlane = dist + radius * 2.0f;
    studio->AddComponent<PortraitStudio>()->camera.Reset(cam);
    return sprite;
}

}  // namespace engine
