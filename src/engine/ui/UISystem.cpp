/*
 * Turns the scene's canvases into a flat node list, then feeds pointer events and draw lists from
 * it. One function-local State holds it all: UpdateLayout picks and sorts the root canvases, and
 * Walk appends their nodes depth first, leaving one node range per canvas. BuildDrawLists reads
 * those ranges, so it must follow an UpdateLayout with nothing clearing the list in between.
 * Install connects both halves: a hook in the Events phase for input, and a renderer producer that
 * lays out and draws.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// The single UI state behind the static methods. canvases and ranges are parallel: ranges[i] is
// the half-open span of nodes that belongs to canvases[i], so they are filled and cleared
// together. The reserves give the vectors room up front, and clear() keeps that capacity from
// frame to frame.
struct State {
    Engine* engine = nullptr;
    std::uint64_t hook = 0;
    std::uint64_t producer = 0;
    Renderer* renderer = nullptr;
    std::vector<UINode> nodes;
    std::vector<Canvas*> canvases;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // node range per canvas
    bool overlay = false;
    DrawList overlayList;
    char overlayText[160] = {};
    // Negative means the text was never built, which forces the first build whatever the clock
    // says.
    double overlayUpdated = -1;
    int frames = 0;
    double fpsStart = 0;
    float fps = 0;
    State() {
        nodes.reserve(1024);
        canvases.reserve(32);
        ranges.reserve(32);
    }
};

State& S() {
    static State s;
    return s;
}

// Overlap of two x, y, w, h rectangles, where a negative width means no clip and yields the other
// one. {0,0,100,100} with {50,20,100,30} gives {50,20,50,30}. Disjoint inputs give a zero width or
// height, not a negative one, so "nothing visible" is not mistaken for "no clip".
glm::ivec4 Intersect(glm::ivec4 a, glm::ivec4 b) {
    if (a.z < 0) return b;
    if (b.z < 0) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Adds rt and its descendants to the node list, parent before children. The inherited values come
// in by copy, so a group or mask changes them for its own subtree and leaves siblings alone. An
// inactive or dying object drops its whole subtree.
void Walk(RectTransform* rt, Canvas* canvas, const glm::vec4& rect, const glm::mat4& m, float alpha, bool interactable,
          bool blocks, glm::ivec4 clip) {
    GameObject* go = rt->gameObject();
    if (!go->activeSelf() || go->IsDestroying()) return;
    if (CanvasGroup* g = rt->canvasGroup(); g && g->enabled()) {
        // Alphas multiply down the tree: a 0.5 group inside a 0.5 group gives 0.25, or 0.5 if the
        // inner one ignores its parents.
        alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
        interactable = interactable && g->interactable;
        blocks = blocks && g->blocksRaycasts;
    }
    // Must run before the child loop, which computes the children's rectangles from what the
    // layout leaves.
    if (LayoutGroup* lg = rt->layoutGroup(); lg && lg->enabled()) lg->ApplyLayout(*rt);
    Graphic* graphic = rt->graphic();
    // A disabled graphic is only dropped from the node; the node stays, and its children are still
    // walked.
    if (graphic && (!graphic->enabled() || graphic->IsDestroying())) graphic = nullptr;
    State& s = S();
    s.nodes.push_back({rt, graphic, canvas, m, rect, clip, alpha, interactable, blocks});
    // The node above was stored with the old clip, so a mask cuts its children but not its own
    // graphic.
    if (RectMask* mask = rt->mask(); mask && mask->enabled() && canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
        const glm::vec4 p = mask->padding;
        // Padding is left, bottom, right, top. Two opposite corners are transformed, and min with
        // abs keeps the size from going negative if the matrix mirrors them.
        const glm::vec4 a = m * glm::vec4(rect.x + p.x, rect.y + p.y, 0, 1);
        const glm::vec4 b = m * glm::vec4(rect.x + rect.z - p.z, rect.y + rect.w - p.w, 0, 1);
        const glm::ivec4 own{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                             static_cast<int>(std::abs(b.x - a.x) + 0.5f), static_cast<int>(std::abs(b.y - a.y) + 0.5f)};
        clip = Intersect(clip, own);
    }
    for (Transform* child : rt->transform()->children()) {
        RectTransform* crt = child->gameObject()->GetComponent<RectTransform>();
        // A child without a RectTransform ends the walk there, even if objects below it have one.
        if (!crt) continue;
        glm::vec4 cr;
        glm::mat4 cm;
        crt->ComputeInParent(rect, m, cr, cm);
        Walk(crt, canvas, cr, cm, alpha, interactable, blocks, clip);
    }
}

void Hook() {
    // The node list is for the pointer's hit tests, and the walk is what runs layout groups: a
    // frame with no pointer event and no layout group (a game driven by code, headless) skips
    // it and keeps no stale list. Drawing lays out again for itself.
    if (!Input::Current().pointerEvents().empty() || LayoutGroup::enabledCount() > 0) {
        UISystem::UpdateLayout();
    } else {
        State& s = S();
        s.nodes.clear();
        s.canvases.clear();
        s.ranges.clear();
    }
    UISystem::ProcessInput();
    if (Engine::HasCurrent() && Input::Current().GetKeyDown(Key::F3)) S().overlay = !S().overlay;
}

// Draws one line with pos as the left end of the baseline. A first pass sums the advances because
// the panel must be added before the glyphs to lie under them. Both passes skip missing glyphs, so
// the panel width matches the text.
void OverlayText(DrawList& l, const char* text, glm::vec2 pos, int px) {
    Font& f = Font::Default();
    l.SetState(nullptr);
    const glm::vec2 white = Atlas::Ui().whiteUV();
    float x = pos.x;
    const float base = pos.y;
    // Backing panel so the numbers read over any scene.
    float width = 0;
    for (const char* c = text; *c; ++c)
        if (const Glyph* g = f.GetGlyph(static_cast<unsigned char>(*c), px)) width += g->advance;
    l.AddRect({pos.x - 8, base - f.LineHeight(px) * 0.4f}, {pos.x + width + 8, base + f.Ascent(px) + 6}, {white, 0, 0},
              PackColor({0, 0, 0, 0.55f}));
    for (const char* c = text; *c; ++c) {
        const Glyph* g = f.GetGlyph(static_cast<unsigned char>(*c), px);
        if (!g) continue;
        if (g->region.valid()) {
            const float x0 = x + g->left, y1 = base + g->top;
            l.AddRect({x0, y1 - g->height}, {x0 + g->width, y1}, g->uv, PackColor({1, 1, 0.6f, 1}));
        }
        x += g->advance;
    }
}

}  // namespace

// Uninstalls first, so a repeated call does not leave two hooks. The producer is added only if a
// renderer exists at this moment; one created later needs another Install.
void UISystem::Install(Engine& engine) {
    Uninstall();
    State& s = S();
    s.engine = &engine;
    s.hook = engine.AddHook(Engine::Phase::Events, Engine::HookSlot::UiPointer, &Hook);
    if (Renderer* r = Renderer::Current()) {
        s.renderer = r;
        s.producer = r->AddProducer([](Renderer&) {
            // Lays out again because the list may be empty, or older than changes made since the
            // pointer events.
            UISystem::UpdateLayout();
            UISystem::BuildDrawLists();
        });
    }
}

void UISystem::Uninstall() {
    State& s = S();
    // The stored pointers are used only while an engine is current and the renderer is still the
    // current one; otherwise they are just forgotten.
    if (s.engine && s.hook && Engine::HasCurrent()) s.engine->RemoveHook(s.hook);
    if (s.renderer && s.producer && Renderer::Current() == s.renderer) s.renderer->RemoveProducer(s.producer);
    s.engine = nullptr;
    s.hook = s.producer = 0;
    s.renderer = nullptr;
    s.nodes.clear();
    EventSystem::current().Reset();
}

bool UISystem::installed() { return S().engine != nullptr; }

const std::vector<UINode>& UISystem::nodes() { return S().nodes; }

void UISystem::UpdateLayout() {
    State& s = S();
    s.nodes.clear();
    s.canvases.clear();
    s.ranges.clear();
    for (Canvas* c : Registry<Canvas>::items()) {
        // Nested canvases are not collected here; Walk reaches them as ordinary children, and
        // their nodes name the root canvas.
        if (c->IsDestroying() || !c->enabled() || !c->gameObject()->activeInHierarchy() || !c->isRootCanvas()) continue;
        if (!c->GetComponent<RectTransform>() || !c->anchorInView()) continue;
        s.canvases.push_back(c);
    }
    // Stable insertion sort: a handful of canvases, and no temporary buffer.
    auto below = [](const Canvas* a, const Canvas* b) {
        const bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;  // world canvases are never above screen ones
        return a->sortingOrder < b->sortingOrder;
    };
    for (std::size_t i = 1; i < s.canvases.size(); ++i) {
        Canvas* x = s.canvases[i];
        std::size_t j = i;
        // The strict comparison stops at equals, so canvases with the same order keep their
        // registry order.
        for (; j > 0 && below(x, s.canvases[j - 1]); --j) s.canvases[j] = s.canvases[j - 1];
        s.canvases[j] = x;
    }
    for (Canvas* c : s.canvases) {
        RectTransform* rt = c->GetComponent<RectTransform>();
        glm::vec4 rect;
        glm::mat4 m;
        rt->ComputeRoot(rect, m);
        const std::size_t first = s.nodes.size();
        // The walk starts opaque, interactive and, through the negative size, unclipped.
        Walk(rt, c, rect, m, 1.0f, true, true, {0, 0, -1, -1});
        s.ranges.emplace_back(first, s.nodes.size());
    }
}

glm::vec2 UISystem::WindowToScreen(glm::vec2 w) {
    const float H = static_cast<float>(Screen::height());
    if (Window* win = Window::Current()) {
        // The floor of 1 avoids dividing by a zero window size. With a 540x960 window and a
        // 1080x1920 framebuffer, (100, 200) becomes (200, 1520).
        const glm::vec2 size = glm::max(glm::vec2(win->size()), glm::vec2(1));
        const glm::vec2 px = glm::vec2(win->drawableSize());
        const glm::vec2 k = px / size;
        return {w.x * k.x, px.y - w.y * k.y};
    }
    return {w.x, H - w.y};
}

void UISystem::ProcessInput() {
    if (!Engine::HasCurrent()) return;
    EventSystem& es = EventSystem::current();
    for (const PointerEvent& ev : Input::Current().pointerEvents()) {
        const glm::vec2 p = WindowToScreen(ev.position);
        switch (ev.phase) {
            case PointerPhase::Down: es.PointerDown(ev.pointerId, p); break;
            case PointerPhase::Move: es.PointerMove(ev.pointerId, p); break;
            case PointerPhase::Up: es.PointerUp(ev.pointerId, p); break;
        }
    }
}

// Climbs the live hierarchy instead of reading the node list, so it also works when that list is
// empty. Disabled groups are passed over, and a group that ignores its parents ends the climb
// after its own check.
bool UISystem::CanInteract(const RectTransform* rt) {
    for (const RectTransform* r = rt; r; r = r->parentRect()) {
        const CanvasGroup* g = r->canvasGroup();
        if (g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void UISystem::BuildDrawLists() {
    State& s = S();
    Renderer* r = Renderer::Current();
    for (std::size_t ci = 0; ci < s.canvases.size(); ++ci) {
        Canvas* c = s.canvases[ci];
        DrawList& l = c->_list;
        l.Clear();
        l.sortingOrder = c->sortingOrder;
        l.worldSpace = c->renderMode == RenderMode::WorldSpace;
        // The mask keeps the shift within 32 bits; layer 5 gives bit value 32.
        l.layerMask = 1u << (c->gameObject()->layer() & 31);
        const float ppu = c->rasterScale();
        for (std::size_t i = s.ranges[ci].first; i < s.ranges[ci].second; ++i) {
            UINode& n = s.nodes[i];
            if (!n.graphic || n.alpha <= 0.0f || (n.clip.z == 0 || n.clip.w == 0)) continue;
            UIMesh mesh(l, n.matrix, n.alpha, n.clip);
            n.graphic->Populate(mesh, n.local, ppu);
        }
        // Without a renderer the lists are still filled, just not submitted.
        if (!r) continue;
        if (l.worldSpace)
            r->SubmitWorld(&l);
        else
            r->SubmitScreen(&l);
    }
    if (s.overlay && r) {
        const double now = Time::realtimeSinceStartup();
        ++s.frames;
        // The rate is averaged over at least half a second: 30 frames in 0.5 s show as 60.
        if (now - s.fpsStart >= 0.5) {
            s.fps = static_cast<float>(s.frames / std::max(now - s.fpsStart, 1e-6));
            s.frames = 0;
            s.fpsStart = now;
        }
        if (now - s.overlayUpdated >= 0.25 || s.overlayUpdated < 0) {
            const RenderStats& st = r->stats();
            std::snprintf(s.overlayText, sizeof s.overlayText, "%.0f fps  %d draws  %d tris  %d ui verts", static_cast<double>(s.fps),
                          st.drawCalls, st.triangles, st.uiVertices);
            s.overlayUpdated = now;
        }
        s.overlayList.Clear();
        s.overlayList.sortingOrder = 1 << 30;
        // A height of 960 gives 16 pixel text with its baseline 25.6 below the top edge; 12 is the
        // smallest size.
        const int px = std::max(12, Screen::height() / 60);
        OverlayText(s.overlayList, s.overlayText, {12.0f, static_cast<float>(Screen::height()) - static_cast<float>(px) * 1.6f}, px);
        r->SubmitScreen(&s.overlayList);
    }
}

bool UISystem::debugOverlayVisible() { return S().overlay; }
void UISystem::SetDebugOverlayVisible(bool v) { S().overlay = v; }

}  // namespace engine
