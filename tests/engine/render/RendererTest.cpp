/*
 * Checks what a frame would draw by the counts it leaves in the renderer's stats and by the
 * backend hooks it calls, not by looking at a screen. The scene tests place objects before one
 * camera, render a frame and compare draw calls, visible renderers and triangles; a recording
 * renderer shows which hooks run when a frame is not shown. Further tests step particle systems by
 * hand, sort driver names into software and hardware, and read back texture pixels whose painting
 * was put off. Objects and effects are created while an engine is alive, so the engine comes first
 * in each of those tests.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

using namespace engine;

// Holds an engine, a renderer and one camera looking at the origin. The members are built before
// the constructor body, so the engine already exists when the body creates the camera object.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        Screen::SetSize(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        cam = go->AddComponent<Camera>();
        // The camera looks down at 45 degrees from about 14 away, so things near the origin are in
        // view.
        go->transform()->SetPosition({0, 10, -10});
        go->transform()->LookAt({0, 0, 0});
    }
    // Returns the renderer rather than the object so that a test can change its materials, tint or
    // enabled state between frames.
    MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& mat, glm::vec3 pos) {
        GameObject* go = GameObject::Create("Thing");
        go->transform()->SetPosition(pos);
        return MeshRenderer::Attach(go, mesh, mat);
    }
    // The result refers to the renderer's own stats, and the next frame changes them. A test that
    // needs the numbers of two frames has to copy the first.
    const RenderStats& Frame() {
        renderer.RenderFrame();
        return renderer.stats();
    }
    Engine eng{EngineOptions{}};
    NullRenderer renderer;
    Camera* cam = nullptr;
};

TEST_F(RendererTest, EqualMeshAndMaterialPairsDrawAsOneInstancedBatch) {
    const MeshPtr box = MeshBuilder::UnitBox();
    const MaterialPtr red = Material::Lit(ColorRGB(0xFF0000));
    const MaterialPtr blue = Material::Lit(ColorRGB(0x0000FF));
    std::vector<MeshRenderer*> rs;
    // A grid of 20 columns and 10 rows, where i / 20 is an integer division giving the row. Even
    // indexes are blue and odd ones red, 100 of each, and all must be in view for the counts
    // below.
    for (int i = 0; i < 200; ++i) rs.push_back(Add(box, i % 2 ? red : blue, {(i % 20) * 0.4f - 4, 0, (i / 20) * 0.4f - 2}));
    RenderStats s = Frame();
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.visibleRenderers, 200);
    // A box has six faces of two triangles each, so 12 for each of the 200.
    EXPECT_EQ(s.triangles, 200 * 12);

    // An outline material adds its own pass; per-object tints do not split the batch.
    rs[0]->SetSharedMaterials({blue, Material::Outline(Colors::Black)});
    // Object 3 is red and stays in the red batch with its own tint. The third draw call comes from
    // the outline alone, which draws box 0 a second time: 201 boxes' worth of triangles.
    rs[3]->tint = ColorRGB(0x00FF00);
    s = Frame();
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.triangles, 201 * 12);

    // A tint with alpha moves the object to the (sorted, separate) transparent pass.
    rs[5]->tint.a = 0.5f;
    // Red, blue, the outline, and now box 5 on its own in the transparent pass make four.
    EXPECT_EQ(Frame().drawCalls, 4);
}

TEST_F(RendererTest, HiddenCulledAndMaskedRenderersAreNotDrawn) {
    const MaterialPtr m = Material::Lit(Colors::White);
    MeshRenderer* a = Add(MeshBuilder::UnitSphere(), m, {0, 0, 0});
    // Seen from the camera it lies 2 up and 4 back, against the view direction, so culling must
    // drop it.
    MeshRenderer* behind = Add(MeshBuilder::UnitSphere(), m, {0, 12, -14});  // behind the camera
    MeshRenderer* layered = Add(MeshBuilder::UnitSphere(), m, {1, 0, 0});
    layered->gameObject()->SetLayer(6);
    (void)behind;
    EXPECT_EQ(Frame().visibleRenderers, 2);
    // Clears bit 6 and leaves all others set, which hides the object on layer 6 and keeps the one
    // on the default layer.
    cam->cullingMask = ~(1u << 6);
    EXPECT_EQ(Frame().visibleRenderers, 1);
    a->SetEnabled(false);  // what IsVissible = false does
    EXPECT_EQ(Frame().visibleRenderers, 0);
    // Enabled again before the object is switched off, so the second zero can only come from the
    // inactive object.
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Frame().visibleRenderers, 0);
}

TEST_F(RendererTest, SpritesShadowsAndParticlesDrawFromTheAtlas) {
    GameObject* go = GameObject::Create("Marks");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprites::Get("footprint");
    sr->flatOnGround = true;
    go->AddComponent<BlobShadow>();
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetSettings(ParticleSettings::Confetti());
    // Playing gives out the whole burst at once, so the particles are there for the frame below
    // without any simulation.
    ps->Play();
    const RenderStats& s = Frame();
    // One list of ground marks (same texture) and one of particles.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.particles, ParticleSettings::Confetti().burst);
    // Each mark and each particle is a quad of two triangles. The footprint and the blob shadow
    // are the two marks, hence 2 * 2.
    EXPECT_EQ(s.triangles, 2 * 2 + 2 * ParticleSettings::Confetti().burst);
}

// Records what a frame hands the backend.
class RecordingRenderer final : public Renderer {
public:
    // Each hook appends its word and a space, so one string comparison checks which hooks ran, how
    // often and in what order.
    std::string calls;

protected:
    void BeginFrame(int, int) override { calls += "begin "; }
    void DrawCamera(const Camera& c, const CameraQueue&, const std::vector<const DrawList*>&) override {
        calls += c.targetTexture ? "texture " : "screen ";
    }
    void DrawScreen(const std::vector<const DrawList*>&, int, int) override { calls += "ui "; }
    void EndFrame() override { calls += "end "; }
};

TEST_F(RendererTest, AFrameNotShownIsCountedTheSameAndDrawsOnlyTextureCameras) {
    Add(MeshBuilder::UnitBox(), Material::Lit(ColorRGB(0xFF0000)), {0, 0, 0});
    RecordingRenderer r;
    r.RenderFrame(true);
    // Copied, because the hidden frame below writes the stats anew.
    const RenderStats shown = r.stats();
    EXPECT_EQ(r.calls, "begin screen ui end ");
    r.calls.clear();
    r.RenderFrame(false);
    // With no texture camera to draw, a hidden frame does not even open the backend, yet its
    // counts must equal those of the shown one.
    EXPECT_EQ(r.calls, "");
    EXPECT_EQ(r.stats().drawCalls, shown.drawCalls);
    EXPECT_EQ(r.stats().triangles, shown.triangles);
    EXPECT_EQ(r.stats().visibleRenderers, shown.visibleRenderers);

    // A portrait camera drawn once is drawn on the first frame, shown or not.
    GameObject* studio = GameObject::Create("Studio");
    Camera* portrait = studio->AddComponent<Camera>();
    portrait->targetTexture = Texture::CreateRenderTarget(64, 64, "Portrait");
    portrait->renderOnce = true;
    r.calls.clear();
    r.RenderFrame(false);
    // The frame is opened for the portrait alone; the main camera and the screen lists are still
    // left out.
    EXPECT_EQ(r.calls, "begin texture end ");
    // A camera set to render once switches itself off after its frame, which is why the next
    // hidden frame calls nothing again.
    EXPECT_FALSE(portrait->enabled());
    r.calls.clear();
    r.RenderFrame(false);
    EXPECT_EQ(r.calls, "");
}

TEST(Particles, BurstsLiveTheirLifetimeAndFireworksBurstAgain) {
    Engine eng{EngineOptions{}};
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings s = ParticleSettings::Blast();
    ps->SetSettings(s);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    // The burst is out as soon as Play returns, before any time is simulated.
    EXPECT_EQ(ps->particleCount(), static_cast<std::size_t>(s.burst));
    EXPECT_TRUE(ps->IsAlive());
    ps->Play();  // playing again while running changes nothing
    EXPECT_EQ(ps->particleCount(), static_cast<std::size_t>(s.burst));
    for (int i = 0; i < 60 && ps->IsAlive(); ++i) ps->Simulate(1.0f / 60.0f);
    EXPECT_FALSE(ps->IsAlive()) << "a blast is over within a second";
    EXPECT_FALSE(ps->isPlaying());

    ps->Restart();
    EXPECT_TRUE(ps->IsAlive());
    // Passing true removes the living particles at once. The plain Stop further down only ends the
    // emission and lets them live out their time.
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());

    ParticleSettings fw = ParticleSettings::Firework();
    ps->SetSettings(fw);
    ps->Play();
    std::size_t most = 0;
    for (int i = 0; i < 240; ++i) {
        ps->Simulate(1.0f / 60.0f);
        most = std::max(most, ps->particleCount());
    }
    // The peak is reached when all first sparks have burst and their children live together, so
    // the counts multiply instead of adding up.
    EXPECT_EQ(most, static_cast<std::size_t>(fw.burst * fw.subBurst));
    EXPECT_FALSE(ps->IsAlive());

    ParticleSettings loop = ParticleSettings::Sparks();
    loop.looping = true;
    loop.rate = 20;
    ps->SetSettings(loop);
    ps->Play();
    for (int i = 0; i < 300; ++i) ps->Simulate(1.0f / 60.0f);
    // After five seconds something is alive only because emission goes on: once stopped, the same
    // system dies out within two seconds.
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop();
    for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60.0f);
    EXPECT_FALSE(ps->IsAlive());
}

// A process that runs one engine after another (a lab worker's games) makes the same effects in
// each as a process of its own would: the systems' streams start over at an engine's stop.
TEST(Particles, AnEngineAfterAnotherMakesTheSameEffects) {
    // The engine is local to the lambda, so it ends with each call and the next call starts
    // another. The lifetimes are copied out as plain numbers because the systems go with their
    // engine.
    auto lifetimes = [] {
        Engine eng{EngineOptions{}};
        std::vector<float> out;
        // Two systems in each run, so the stream of a later system has to start over as well as
        // the first one's.
        for (int k = 0; k < 2; ++k) {
            auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
            ps->Play();
            for (std::size_t i = 0; i < ps->particleCount(); ++i) out.push_back(ps->particles()[i].lifetime);
        }
        return out;
    };
    const std::vector<float> first = lifetimes();
    // Two empty lists would be equal too, so there must be something to compare.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(lifetimes(), first);
}

TEST(GLRendererNames, SoftwareRenderersAreToldByTheirName) {
    // The names include a hardware driver that mentions LLVM, so that word alone must not count as
    // software. An empty name is taken as hardware.
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GLRenderer::IsSoftwareRenderer(c.name), c.software) << c.name;
}

// A sprite's pixels are painted when the atlas is first read, as they would have been at once.
TEST(Texture, DeferredPaintsRunOnFirstReadInOrder) {
    Texture tex(4, 4, "Deferred");
    int runs = 0;
    tex.Defer([&](Texture& t) {
        ++runs;
        t.SetPixel(1, 1, Colors::White);
    });
    tex.pixels()[0] = 7;  // a raw write elsewhere leaves the paint pending
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(tex.pendingPaints(), 1u);
    // Reading a pixel is what runs the pending paint.
    EXPECT_EQ(tex.GetPixel(1, 1).a, 1.0f);
    EXPECT_EQ(runs, 1);
    // The const overload counts as a read, unlike the writable one above. The raw 7 survives
    // because the paint touches only pixel (1, 1).
    EXPECT_EQ(std::as_const(tex).pixels()[0], 7);
    EXPECT_EQ(runs, 1) << "once";

    tex.Defer([](Texture& t) { t.SetPixel(2, 2, Colors::White); });
    // The earlier paint is still pending when the fill comes. Run late on top of the fill it would
    // leave a white pixel, so the fill has to keep its place in the order.
    tex.Fill(Colors::Clear);
    EXPECT_EQ(tex.GetPixel(2, 2).a, 0.0f) << "a fill after the paint covers it";

    const SpritePtr ring = Sprites::Get("ring");
    ASSERT_TRUE(ring && ring->texture);
    const auto& atlas = *ring->texture;
    // uvRect is a fraction of the atlas, so multiplying by the width gives the sprite's left edge
    // in pixels, and half the sprite's width leads to its middle column.
    const int cx = static_cast<int>(ring->uvRect.x * static_cast<float>(atlas.width()) + ring->size.x * 0.5f);
    const int cy = static_cast<int>(ring->uvRect.y * static_cast<float>(atlas.height()));
    // Half the sprite's height less 54 is the row that lies 54 pixels from the sprite's centre.
    const int edge = cy + static_cast<int>(ring->size.y * 0.5f - 54.0f);
    EXPECT_GT(atlas.GetPixel(cx, edge).a, 0.5f) << "the ring is there when read";
    EXPECT_EQ(atlas.pendingPaints(), 0u);
}
