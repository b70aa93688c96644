/*
 * Turns the scene into sorted, batched draw work and passes it to a backend through BeginFrame,
 * DrawCamera, DrawScreen and EndFrame. RenderFrame runs the producers, orders the cameras and has
 * BuildQueue fill a queue for each: mesh renderers are culled, split into passes, sorted and
 * grouped into instanced batches, then BuildFx adds shadows, sprites and particles. One queue and
 * one set of work lists serve all cameras, so a backend must use their contents before DrawCamera
 * returns. The lists are cleared rather than freed, which keeps their capacity from frame to
 * frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;

// Stable and allocation-free (the standard stable sort takes a temporary buffer); the lists
// sorted this way hold a handful of cameras or canvases.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    // Moves x left past the elements it is strictly less than. It stops at an equal one, so
    // cameras of equal depth or lists of equal sortingOrder keep their incoming order.
    for (std::size_t i = 1; i < v.size(); ++i) {
        T x = v[i];
        std::size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

// Six planes taken from the rows of a view-projection matrix, with normals pointing inwards. A
// point is inside when its clip coordinates satisfy -w <= x, y, z <= w, and each plane is one of
// those tests, such as w + x >= 0. The transpose is there because glm indexes a matrix by column.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Unit normals make the dot product in Sphere a true distance, comparable with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 0.5 a distance of
    // -0.7 is culled and -0.3 kept. A sphere just outside a corner can still pass, which costs a
    // draw but hides nothing.
    bool Sphere(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Accepts a null object and reports it as not visible. The layer picks one bit of the mask, and
// the & 31 keeps the shift within 32 bits, so layer 33 would share bit 1.
bool Visible(const GameObject* go, std::uint32_t mask) {
    return go && !go->IsDestroying() && go->activeInHierarchy() && (mask & (1u << (go->layer() & 31)));
}
}  // namespace

Renderer::Renderer() {
    g_current = this;
    _items.reserve(1024);
    _opaque.reserve(1024);
    _outline.reserve(256);
    _transparent.reserve(256);
    _queue.instances.reserve(2048);
    _queue.opaque.reserve(256);
    _queue.outline.reserve(64);
    _queue.transparent.reserve(128);
    _sprites.reserve(256);
    _cameras.reserve(8);
    _screenLists.reserve(16);
    _worldLists.reserve(64);
    _cameraWorldLists.reserve(64);
}

Renderer::~Renderer() {
    // When a newer renderer has already taken over as current, destroying the older one leaves it
    // in place.
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }

// Ids count upwards and are not handed out again, so removing one twice does nothing the second
// time. A producer must not add or remove producers while it runs, because RenderFrame is walking
// this list.
std::uint64_t Renderer::AddProducer(Producer p) {
    _producers.emplace_back(_nextProducer, std::move(p));
    return _nextProducer++;
}

void Renderer::RemoveProducer(std::uint64_t id) {
    std::erase_if(_producers, [id](const auto& e) { return e.first == id; });
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }

void Renderer::RenderFrame(bool toScreen) {
    _screenLists.clear();
    _worldLists.clear();
    for (auto& [id, p] : _producers) p(*this);  // producers may read the last frame's stats
    _stats = {};
    InsertionSort(_screenLists, [](const DrawList* a, const DrawList* b) { return a->sortingOrder < b->sortingOrder; });

    _cameras.clear();
    for (Camera* c : Registry<Camera>::items())
        if (Visible(c->gameObject(), ~0u) && c->enabled()) _cameras.push_back(c);
    // Cameras with a target texture come first, so their pictures are ready before a screen camera
    // may show them. RenderFrame also relies on this order when it looks at the front camera alone
    // to learn whether a hidden frame has a texture to fill. Within both groups lower depth draws
    // first.
    InsertionSort(_cameras, [](const Camera* a, const Camera* b) {
        if (static_cast<bool>(a->targetTexture) != static_cast<bool>(b->targetTexture)) return static_cast<bool>(a->targetTexture);
        return a->depth < b->depth;
    });

    const int w = Screen::width(), h = Screen::height();
    // A frame that is not shown still fills its texture cameras' targets (a portrait drawn once
    // would otherwise never be drawn).
    const bool drawing = toScreen || (!_cameras.empty() && _cameras.front()->targetTexture);
    if (drawing) BeginFrame(w, h);
    for (Camera* cam : _cameras) {
        // Queues are built and counted even for a camera that is then skipped, so the stats cover
        // frames that are not shown. A world list seen by two cameras counts twice.
        BuildQueue(*cam, _queue);
        _cameraWorldLists.clear();
        for (const DrawList* l : _worldLists)
            if (l->layerMask & cam->cullingMask) _cameraWorldLists.push_back(l);
        Count(_queue);
        for (const DrawList* l : _cameraWorldLists) {
            _stats.drawCalls += static_cast<int>(l->commands.size());
            _stats.triangles += static_cast<int>(l->indices.size() / 3);
        }
        if (!toScreen && !cam->targetTexture) continue;
        DrawCamera(*cam, _queue, _cameraWorldLists);
        if (cam->targetTexture && cam->renderOnce) cam->SetEnabled(false);
    }
    for (const DrawList* l : _screenLists) {
        _stats.drawCalls += static_cast<int>(l->commands.size());
        _stats.triangles += static_cast<int>(l->indices.size() / 3);
        _stats.uiVertices += static_cast<int>(l->vertices.size());
    }
    if (toScreen) DrawScreen(_screenLists, w, h);
    if (drawing) EndFrame();
}

// A batch is one draw call however many instances it has: 50 copies of a 12-triangle mesh add 1
// call and 600 triangles.
void Renderer::Count(const CameraQueue& q) {
    auto add = [this](const std::vector<Batch>& batches) {
        for (const auto& b : batches) {
            ++_stats.drawCalls;
            _stats.triangles += static_cast<int>(b.mesh->triangleCount() * b.count);
        }
    };
    add(q.opaque);
    add(q.outline);
    add(q.transparent);
    _stats.drawCalls += static_cast<int>(q.ground.commands.size() + q.particles.commands.size());
    _stats.triangles += static_cast<int>((q.ground.indices.size() + q.particles.indices.size()) / 3);
}

void Renderer::BuildQueue(const Camera& cam, CameraQueue& q) {
    q.opaque.clear();
    q.outline.clear();
    q.transparent.clear();
    q.instances.clear();
    _items.clear();
    _opaque.clear();
    _outline.clear();
    _transparent.clear();

    const glm::mat4 vp = cam.viewProjectionMatrix();
    const Frustum frustum(vp);
    const glm::vec3 camPos = cam.transform()->position();
    const glm::vec3 camFwd = cam.transform()->forward();

    for (MeshRenderer* r : Registry<MeshRenderer>::items()) {
        if (!r->enabled() || !Visible(r->gameObject(), cam.cullingMask)) continue;
        const MeshPtr& mesh = r->mesh();
        if (!mesh || mesh->triangles().empty() || r->sharedMaterials().empty()) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        const Bounds& b = mesh->bounds();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(b.center(), 1.0f));
        // The longest axis scales the bounding sphere. A unit box has half-diagonal 0.866, so a
        // scale of (1, 3, 1) gives a radius of about 2.6. The sphere comes from the stored bounds,
        // which therefore have to match the vertices. The extra 0.1 in the test below leaves room
        // for the default outline width of 0.035.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = glm::length(b.extents()) * scale;
        if (!frustum.Sphere(centre, radius + 0.1f)) continue;
        ++_stats.visibleRenderers;
        // Distance along the view direction, not straight-line distance; the transparent pass
        // sorts by it.
        const float depth = glm::dot(centre - camPos, camFwd);
        for (const MaterialPtr& m : r->sharedMaterials()) {
            if (!m) continue;
            const Color color = m->color() * r->tint;
            // The outline flag wins over transparency, so a faded outline stays in the outline
            // pass. For the rest the tinted alpha decides as well as the blend mode: an opaque
            // material under a tint alpha of 0.5 moves to the transparent pass for this renderer
            // alone.
            Pass pass = Pass::Opaque;
            if (m->outline)
                pass = Pass::Outline;
            else if (m->isTransparent() || color.a < 0.999f)
                pass = Pass::Transparent;
            if (color.a <= 0.0f) continue;
            _items.push_back({mesh.get(), m.get(), model, color, depth, pass});
        }
    }
    // The pass lists point into _items, so they are filled only once it is complete; an earlier
    // pointer could dangle when push_back reallocates.
    for (Item& it : _items) {
        (it.pass == Pass::Opaque ? _opaque : it.pass == Pass::Outline ? _outline : _transparent).push_back(&it);
    }
    // Puts equal material and mesh pairs next to each other, which is what lets Group merge them.
    // The pointer comparisons have no meaning beyond that; queue is the part that sets a visible
    // order.
    auto byState = [](const Item* a, const Item* b) {
        if (a->material->queue != b->material->queue) return a->material->queue < b->material->queue;
        if (a->material != b->material) return a->material < b->material;
        return a->mesh < b->mesh;
    };
    std::sort(_opaque.begin(), _opaque.end(), byState);
    std::sort(_outline.begin(), _outline.end(), byState);
    // Blending needs far things drawn first, so larger depth comes first within a queue. Equal
    // meshes merge here only when they happen to be neighbours.
    std::sort(_transparent.begin(), _transparent.end(), [](const Item* a, const Item* b) {
        if (a->material->queue != b->material->queue) return a->material->queue < b->material->queue;
        return a->depth > b->depth;
    });
    Group(_opaque, q.opaque, q, true);
    Group(_outline, q.outline, q, true);
    Group(_transparent, q.transparent, q, true);
    BuildFx(cam, q);
}

// Merges runs of neighbours with the same mesh and material and leaves the order alone. The three
// passes share q.instances, and a batch stores where its run starts: with 10 instances present,
// items A, A, B give one batch at 10 with count 2 and one at 12 with count 1. The instance must be
// pushed in the same turn of the loop, or those ranges no longer match.
void Renderer::Group(std::vector<Item*>& items, std::vector<Batch>& out, CameraQueue& q, bool merge) {
    for (const Item* it : items) {
        if (merge && !out.empty() && out.back().mesh == it->mesh && out.back().material == it->material) {
            ++out.back().count;
        } else {
            out.push_back({it->mesh, it->material, static_cast<std::uint32_t>(q.instances.size()), 1});
        }
        const auto& tex = it->material->textureScale;
        q.instances.push_back({it->model, it->color, glm::vec4(0, 0, tex.x, tex.y)});
    }
}

void Renderer::BuildFx(const Camera& cam, CameraQueue& q) {
    q.ground.Clear();
    q.particles.Clear();
    const Texture* atlas = Atlas::Ui().texture().get();
    const glm::vec3 camPos = cam.transform()->position();
    const glm::vec3 camRight = cam.transform()->right();
    const glm::vec3 camUp = cam.transform()->up();
    const glm::vec3 camFwd = cam.transform()->forward();

    // Blob shadows first: they sit on the ground under everything else.
    static const SpritePtr shadow = Sprites::Get("shadow");
    // uvRect holds a corner and a size, so the far corner is x + z, y + w. The four uvs run in the
    // same order round the quad as the positions they are paired with.
    const glm::vec4 su = shadow->uvRect;
    const glm::vec2 suv[4] = {{su.x, su.y}, {su.x + su.z, su.y}, {su.x + su.z, su.y + su.w}, {su.x, su.y + su.w}};
    for (BlobShadow* s : Registry<BlobShadow>::items()) {
        if (!s->enabled() || !Visible(s->gameObject(), cam.cullingMask)) continue;
        const glm::vec3 p = s->transform()->position();
        const float r = s->radius * 1.6f;  // the sprite's soft edge takes up the outer part
        const float y = s->groundHeight;
        // The height comes from groundHeight and not from the object, so the shadow stays on the
        // ground while its owner jumps.
        const glm::vec3 c[4] = {{p.x - r, y, p.z - r}, {p.x + r, y, p.z - r}, {p.x + r, y, p.z + r}, {p.x - r, y, p.z + r}};
        q.ground.SetState(atlas);
        q.ground.AddQuad(c, suv, PackColor({0.05f, 0.06f, 0.12f, s->opacity}));
    }

    _sprites.clear();
    for (SpriteRenderer* s : Registry<SpriteRenderer>::items()) {
        if (!s->enabled() || !s->sprite || s->color.a <= 0.0f || !Visible(s->gameObject(), cam.cullingMask)) continue;
        _sprites.push_back(s);
    }
    // Explicit sortingOrder decides first; within one order the farther sprite draws first so that
    // nearer ones blend over it.
    std::sort(_sprites.begin(), _sprites.end(), [&](const void* a, const void* b) {
        const auto* x = static_cast<const SpriteRenderer*>(a);
        const auto* y = static_cast<const SpriteRenderer*>(b);
        if (x->sortingOrder != y->sortingOrder) return x->sortingOrder < y->sortingOrder;
        return glm::dot(x->transform()->position() - camPos, camFwd) > glm::dot(y->transform()->position() - camPos, camFwd);
    });
    for (const void* ptr : _sprites) {
        const auto* s = static_cast<const SpriteRenderer*>(ptr);
        const glm::mat4& m = s->transform()->localToWorldMatrix();
        const glm::vec2 h = s->size * 0.5f;
        glm::vec3 c[4];
        // A billboard takes only its position and its x and y scale from the object; the camera's
        // axes replace the rotation. The other two cases transform local corners by the full
        // matrix, in the xz plane when flat on the ground and in the xy plane otherwise.
        if (s->billboard) {
            const glm::vec3 o = glm::vec3(m[3]);
            const glm::vec3 rx = camRight * h.x * glm::length(glm::vec3(m[0]));
            const glm::vec3 ry = camUp * h.y * glm::length(glm::vec3(m[1]));
            c[0] = o - rx - ry, c[1] = o + rx - ry, c[2] = o + rx + ry, c[3] = o - rx + ry;
        } else if (s->flatOnGround) {
            const glm::vec4 l[4] = {{-h.x, 0, -h.y, 1}, {h.x, 0, -h.y, 1}, {h.x, 0, h.y, 1}, {-h.x, 0, h.y, 1}};
            for (int i = 0; i < 4; ++i) c[i] = glm::vec3(m * l[i]);
        } else {
            const glm::vec4 l[4] = {{-h.x, -h.y, 0, 1}, {h.x, -h.y, 0, 1}, {h.x, h.y, 0, 1}, {-h.x, h.y, 0, 1}};
            for (int i = 0; i < 4; ++i) c[i] = glm::vec3(m * l[i]);
        }
        const glm::vec4 u = s->sprite->uvRect;
        const glm::vec2 uv[4] = {{u.x, u.y}, {u.x + u.z, u.y}, {u.x + u.z, u.y + u.w}, {u.x, u.y + u.w}};
        q.ground.SetState(s->sprite->texture ? s->sprite->texture.get() : atlas, {0, 0, -1, -1}, s->additive);
        q.ground.AddQuad(c, uv, PackColor(s->color));
    }

    static const SpritePtr dot = Sprites::Get("dot");
    static const SpritePtr flake = Sprites::Get("roundedSmall");
    for (ParticleSystem* ps : Registry<ParticleSystem>::items()) {
        if (ps->particleCount() == 0 || !Visible(ps->gameObject(), cam.cullingMask)) continue;
        const auto& st = ps->settings();
        const SpritePtr& sp = st.sprite ? st.sprite : (st.spin ? flake : dot);
        const glm::vec4 u = sp->uvRect;
        const glm::vec2 uv[4] = {{u.x, u.y}, {u.x + u.z, u.y}, {u.x + u.z, u.y + u.w}, {u.x, u.y + u.w}};
        q.particles.SetState(sp->texture ? sp->texture.get() : atlas, {0, 0, -1, -1}, st.additive);
        const ParticleSystem::Particle* parts = ps->particles();
        for (std::size_t i = 0; i < ps->particleCount(); ++i) {
            const auto& p = parts[i];
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            // Blends the size multiplier from 1 at birth to endSize at death: with endSize 1.8, a
            // particle halfway through its life is drawn at 1.4 times its size.
            const float size = p.size * glm::mix(1.0f, st.endSize, t);
            Color col = p.color;
            // Full alpha for the first two thirds of life, then a linear fade: t = 0.5 gives 1.5,
            // clamped to 1, and t = 0.9 gives 0.3.
            if (st.fadeOut) col.a *= std::clamp((1.0f - t) * 3.0f, 0.0f, 1.0f);
            glm::vec3 rx, ry;
            if (st.stretch) {
                // Streak along the screen-space direction of the velocity.
                glm::vec3 v = p.velocity - camFwd * glm::dot(p.velocity, camFwd);
                const float len = glm::length(v);
                // A particle flying straight along the view has no direction on screen; the
                // camera's up axis stands in and avoids a division by zero.
                v = len > 1e-4f ? v / len : camUp;
                // Faster particles leave longer streaks: size 0.1 at an on-screen speed of 5 gives
                // a half-length of 0.3, while the half-width stays at 0.05.
                ry = v * (size + len * 0.04f);
                rx = glm::normalize(glm::cross(camFwd, v)) * size * 0.5f;
            } else if (st.spin) {
                const float c = std::cos(p.rotation), s = std::sin(p.rotation);
                rx = (camRight * c + camUp * s) * size;
                // Squashes the flake between 35 and 100 percent of its height as it turns, which
                // looks like tumbling although the quad keeps facing the camera.
                ry = (camUp * c - camRight * s) * size * (0.35f + 0.65f * std::abs(std::cos(p.rotation * 1.7f)));
            } else {
                // Size acts as a half-extent here, so 0.1 draws a quad 0.2 wide, whereas a
                // sprite's size is its full width.
                rx = camRight * size;
                ry = camUp * size;
            }
            const glm::vec3 c[4] = {p.position - rx - ry, p.position + rx - ry, p.position + rx + ry, p.position - rx + ry};
            q.particles.AddQuad(c, uv, PackColor(col));
        }
        _stats.particles += static_cast<int>(ps->particleCount());
    }
}

}  // namespace engine
