// One frame with 300 UI elements and 500 meshes: CPU time, draw calls and heap allocations per
// frame once the scene is steady. The null renderer measures the frame building alone; with a
// display (Xvfb) the GL renderer submits it too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Moves a tenth of the meshes and animates bars and a timer text, as a running game does.
struct Animate : Component {
    // Borrowed pointers that BuildScene fills in. The position in each vector also serves as a
    // phase offset, so no two entries move in step.
    std::vector<Transform*> movers;
    std::vector<Image*> bars;
    Text* timer = nullptr;
    // The second last written to the timer. No real second is -1, so the first Update writes the
    // text.
    int shown = -1;
    void Update() override {
        const float t = static_cast<float>(Time::time());
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetLocalEulerAngles({0, t * 40.0f + static_cast<float>(i), 0});
        // Maps the sine to a fill between 0 and 1. At t = 0 bar 0 is at 0.5 and bar 1 at about
        // 0.92, and the fills keep changing from frame to frame.
        for (std::size_t i = 0; i < bars.size(); ++i) bars[i]->SetFillAmount(0.5f + 0.5f * std::sin(t + static_cast<float>(i)));
        const int secs = static_cast<int>(t);
        // The text is set only when the whole second changes, so most frames leave it alone. It
        // counts down from 99 and wraps: second 0 shows 0:99, second 5 shows 0:94 and second 100
        // shows 0:99 again.
        if (timer && secs != shown) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "0:%02d", 99 - secs % 100);
            timer->SetText(std::string_view(buf));
            shown = secs;
        }
    }
};

// Fills the current engine with the fixed scene. Both callers create the engine and install the UI
// system first, and each calls this once, since a second call would add a whole second scene.
void BuildScene() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 22, -18});
    camGo->transform()->LookAt({0, 0, 4});
    auto* anim = camGo->AddComponent<Animate>();

    // Meshes are picked by i % 5 and materials by i % 11. The two share no factor, so 55 different
    // pairs come up before the pattern repeats, and neighbours differ in both.
    const MeshPtr meshes[] = {MeshBuilder::UnitBox(), MeshBuilder::UnitSphere(), MeshBuilder::UnitCylinder(),
                              MeshBuilder::Capsule(0.3f, 1.0f), MeshBuilder::Cone(0.4f, 1.0f)};
    std::vector<MaterialPtr> mats;
    // The multiplication binds tighter than the mask, which cuts the product to 24 bits: i = 0
    // gives 0x203040, and i = 7 gives 0x1018200, cut to 0x018200.
    for (int i = 0; i < 10; ++i) mats.push_back(Material::Lit(ColorRGB(0x203040u * static_cast<unsigned>(i + 1) & 0xFFFFFFu)));
    // This is entry 10 of 11, so 45 of the 500 meshes are transparent.
    mats.push_back(Material::Transparent({1, 0.9f, 0.4f, 0.4f}));
    auto outline = Material::Outline(Colors::Black);
    // A grid of 25 columns and 20 rows: x runs from -12 to 12 and z from -2 to 17.
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform()->SetPosition({static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25) - 2.0f});
        go->transform()->SetLocalScale(glm::vec3(0.6f));
        auto* r = MeshRenderer::Attach(go, meshes[i % 5], mats[static_cast<std::size_t>(i % 11)]);
        // The three steps give 10 outlined, 50 moving and 20 shadowed meshes. As 50 is a multiple
        // of 10 and 25, each outlined mesh also moves and has a shadow. The outlined ones swap the
        // material from Attach for this pair.
        if (i % 50 == 0) r->SetSharedMaterials({mats[0], outline});
        if (i % 10 == 0) anim->movers.push_back(go->transform());
        if (i % 25 == 0) go->AddComponent<BlobShadow>();
    }

    // 300 UI elements: 25 cards of (panel, icon, title, value, bar track, bar fill, button,
    // button label, group root) plus 75 loose icons.
    RectTransform* root = CreateUIObject("Canvas", nullptr);
    root->gameObject()->AddComponent<Canvas>();
    // Each card adds eight: six through the add lambda, its button label and itself. After 25
    // cards this is 200, and the dot loop makes the other 100. The canvas root is not counted.
    int elements = 0;
    for (int c = 0; c < 25; ++c) {
        RectTransform* card = CreateUIObject("Card", root);
        // Five cards to a row, placed from the top left corner with y going down: card 7 is column
        // 2 of row 1, at (450, -410).
        card->Place({0, 1}, {40.0f + static_cast<float>(c % 5) * 205.0f, -80.0f - static_cast<float>(c / 5) * 330.0f}, {190, 300});
        card->gameObject()->AddComponent<CanvasGroup>();
        auto* panel = card->gameObject()->AddComponent<Image>();
        panel->SetSprite(Sprites::Rounded());
        panel->type = Image::Type::Sliced;
        // Makes a child of the current card and counts it. Anything created without this lambda
        // has to raise elements by hand or the total drifts from 300.
        auto add = [&](const char* name, glm::vec2 at, glm::vec2 pos, glm::vec2 size) {
            RectTransform* rt = CreateUIObject(name, card);
            rt->Place(at, pos, size);
            ++elements;
            return rt;
        };
        add("Icon", {0.5f, 1}, {0, -20}, {90, 90})->gameObject()->AddComponent<Image>()->SetSprite(Sprites::Get("star"));
        auto* title = add("Title", {0.5f, 1}, {0, -120}, {180, 40})->gameObject()->AddComponent<Text>();
        title->SetText("Skin " + std::to_string(c));
        title->fontSize = 30;
        auto* value = add("Value", {0.5f, 1}, {0, -160}, {180, 36})->gameObject()->AddComponent<Text>();
        value->SetText("<color=#FFD23F>" + std::to_string(100 * c) + "</color> coins");
        value->fontSize = 26;
        auto* track = add("Track", {0.5f, 0}, {0, 90}, {160, 20})->gameObject()->AddComponent<Image>();
        track->SetSprite(Sprites::Get("bar"));
        track->type = Image::Type::Sliced;
        auto* fill = add("Fill", {0.5f, 0}, {0, 90}, {160, 20})->gameObject()->AddComponent<Image>();
        fill->SetSprite(Sprites::Get("bar"));
        fill->type = Image::Type::Sliced;
        fill->fillSliced = true;
        anim->bars.push_back(fill);
        RectTransform* btn = add("Button", {0.5f, 0}, {0, 20}, {150, 56});
        auto* bimg = btn->gameObject()->AddComponent<Image>();
        bimg->SetSprite(Sprites::Get("pill"));
        bimg->type = Image::Type::Sliced;
        btn->gameObject()->AddComponent<Button>();
        // The parent is the button, not the card, so the add lambda does not fit and the label is
        // counted separately below.
        RectTransform* label = CreateUIObject("Label", btn);
        label->Stretch();
        auto* lt = label->gameObject()->AddComponent<Text>();
        lt->SetText("BUY");
        lt->fontSize = 28;
        lt->outlineWidth = 2;
        ++elements;
        ++elements;  // the card itself
        // The first card's title doubles as the timer, so its "Skin 0" is overwritten at the first
        // Update.
        if (c == 0) anim->timer = title;
    }
    // Starting from the running count keeps the total at 300 when the cards change. With i from
    // 200 to 299 the dots fill rows 8 to 11, at y from 356 to 482.
    for (int i = elements; i < 300; ++i) {
        RectTransform* rt = CreateUIObject("Dot", root);
        rt->Place({0, 0}, {20.0f + static_cast<float>(i % 25) * 42.0f, 20.0f + static_cast<float>(i / 25) * 42.0f}, {36, 36});
        rt->gameObject()->AddComponent<Image>()->SetSprite(Sprites::Get(i % 2 ? "circle" : "coin"));
    }
}

// Each frame steps the engine before rendering, so the renderer sees that frame's animation. The
// 120 unmeasured frames let buffers and caches grow before the allocation count is taken.
void Run(benchmark::State& state, Renderer& renderer, Engine& eng) {
    for (int i = 0; i < 120; ++i) {
        eng.Step();
        renderer.RenderFrame();
    }
    const auto before = bench::allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        eng.Step();
        renderer.RenderFrame();
        ++frames;
    }
    // The right side of an assignment is evaluated first, so the map entry made on the left is not
    // counted. A figure above zero is only reported here and does not fail the run.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(frames));
    // The renderer's statistics are read once after the loop, not averaged over the frames.
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["ui_vertices"] = renderer.stats().uiVertices;
}

void BM_Frame300Ui500Meshes_NullRenderer(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Screen::SetSize(540, 960);
    Engine eng{EngineOptions{}};
    NullRenderer renderer;
    UISystem::Install(eng);
    BuildScene();
    Run(state, renderer, eng);
    // Runs while the engine is still alive, as eng is destroyed only when the function returns.
    UISystem::Uninstall();
}
BENCHMARK(BM_Frame300Ui500Meshes_NullRenderer)->Unit(benchmark::kMicrosecond);

void BM_Frame300Ui500Meshes_GL(benchmark::State& state) {
    // SkipWithError only marks the run, so the return is needed to keep the window from being
    // opened.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    Log::SetStderrLevel(LogLevel::Error);
    Engine eng{EngineOptions{}};
    WindowOptions wo;
    wo.hidden = true;
    // The window comes before the renderer because GL calls need its context. Locals are destroyed
    // in reverse order, so the renderer also goes first.
    Window window(wo);
    const glm::ivec2 px = window.drawableSize();
    // The layout uses the window's real pixel size, not the fixed 540 x 960 of the null run, so
    // the two runs' counters may differ.
    Screen::SetSize(px.x, px.y);
    GLRenderer renderer;
    UISystem::Install(eng);
    BuildScene();
    Run(state, renderer, eng);
    UISystem::Uninstall();
}
BENCHMARK(BM_Frame300Ui500Meshes_GL)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
