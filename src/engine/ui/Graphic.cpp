/*
 * Turns a graphic's local-space quads and triangles into draw-list geometry, multiplying in the
 * mesh's alpha and mapping the corners through its matrix on the way.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Texture and clip are set as one state, so call it before adding the shapes that need them.
void UIMesh::SetTexture(const Texture* t) { _list.SetState(t ? t : Atlas::Ui().texture().get(), _clip); }

void UIMesh::Quad(const glm::vec2 p[4], const glm::vec2 uv[4], Color c) {
    c.a *= _alpha;
    // A fully transparent shape adds no geometry.
    if (c.a <= 0.0f) return;
    const glm::vec3 q[4] = {Map(p[0]), Map(p[1]), Map(p[2]), Map(p[3])};
    _list.AddQuad(q, uv, PackColor(c));
}

void UIMesh::Rect(glm::vec2 mn, glm::vec2 mx, glm::vec4 uv, Color c) {
    const glm::vec2 p[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    const glm::vec2 t[4] = {{uv.x, uv.y}, {uv.x + uv.z, uv.y}, {uv.x + uv.z, uv.y + uv.w}, {uv.x, uv.y + uv.w}};
    Quad(p, t, c);
}

void UIMesh::Triangle(const glm::vec2 p[3], const glm::vec2 uv[3], Color c) {
    c.a *= _alpha;
    if (c.a <= 0.0f) return;
    const glm::vec3 q[3] = {Map(p[0]), Map(p[1]), Map(p[2])};
    _list.AddTriangle(q, uv, PackColor(c));
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

}  // namespace engine
