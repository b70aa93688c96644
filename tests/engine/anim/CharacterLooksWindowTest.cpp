// The characters drawn in a real window: each pose in a row with its look, saved to
// build/screenshots/characters.png. Checks the picture carries the looks' colours where the
// characters stand and the sky and ground around them.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first, as GL reads
    // Row 0 is the bottom one, so y counts upwards. In an image 720 pixels wide, (12, 12) starts
    // at byte (12 * 720 + 12) * 4 = 34608. The caller must keep x and y inside the image.
    glm::vec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

Image ReadBack(glm::ivec2 size) {
    Image img;
    img.w = size.x;
    img.h = size.y;
    img.rgba.resize(static_cast<std::size_t>(img.w) * img.h * 4);
    // Reads the framebuffer of the current GL context, so the scene must be drawn first. Four
    // bytes per pixel keep every row on GL's default 4-byte alignment, so the rows follow each
    // other without padding.
    glReadPixels(0, 0, img.w, img.h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

// Share of pixels in a box whose colour has the hue of `c` (brightness may differ with light).
float ShareOfHue(const Image& img, glm::ivec2 centre, int half, glm::vec3 c) {
    int hits = 0, total = 0;
    // Normalising drops the brightness and leaves the direction of the colour, so a lit and a
    // shaded patch of the same paint compare as nearly equal. The small offset keeps black from
    // being divided by zero.
    const glm::vec3 target = glm::normalize(c + 0.02f);
    // The box is clipped to the image and excludes its upper edges: a half of 14 covers 28 by 28
    // pixels.
    for (int y = std::max(0, centre.y - half); y < std::min(img.h, centre.y + half); ++y)
        for (int x = std::max(0, centre.x - half); x < std::min(img.w, centre.x + half); ++x) {
            ++total;
            const glm::vec3 p = img.At(x, y);
            // A cosine of 0.985 allows about 10 degrees between the colours. Pixels that are
            // almost black have no reliable hue, so they count in the total but never as hits.
            if (glm::length(p) > 0.15f && glm::dot(glm::normalize(p + 0.02f), target) > 0.985f) ++hits;
        }
    // A box wholly outside the image has no pixels and yields 0, which fails the checks for a
    // minimum share.
    return total ? static_cast<float>(hits) / total : 0.0f;
}

}  // namespace

TEST(CharacterLooksWindow, PosesAndLooksAreDrawn) {
    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(WindowOptions{"characters", 720, 540, false, false});
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no display: " << e.what();
    }
    Engine eng{EngineOptions{true, false, 60}};
    window->Attach(eng);
    // The multisampled path, which a software renderer leaves off unless asked: the outlines'
    // and limbs' edges below are drawn through it and resolved to the window.
    Settings::Set("render.softwareMsaa", 4);
    RenderSystem::Install(eng);
    const auto* gl = dynamic_cast<GLRenderer*>(RenderSystem::renderer());
    ASSERT_NE(gl, nullptr);
    ASSERT_EQ(gl->msaaSamples, 4);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(34.0f);
    camGo->transform()->SetPosition({0.0f, 4.2f, 9.5f});
    camGo->transform()->LookAt({0.0f, 0.75f, 0.0f});

    GameObject* floor = GameObject::Create("Floor");
    MeshRenderer::Attach(floor, MeshBuilder::Plane(30.0f, 30.0f), Material::Lit(ColorRGB(0x9BD37A)));

    struct Spot {
        CharacterLook look;
        const char* state;
    };
    const Spot spots[] = {
        {CharacterLook::Hider(0), "Idle"},  {CharacterLook::Hider(1), "Walk"},
        {CharacterLook::Hider(4), "Died"},  {CharacterLook::Hider(3), "WinHappy"},
        {CharacterLook::Seeker(0), "Idle"}, {CharacterLook::Seeker(2), "Walk"},
    };
    std::vector<GameObject*> models;
    const int n = static_cast<int>(std::size(spots));
    for (int i = 0; i < n; ++i) {
        GameObject* m = CharacterRig::Build(spots[i].look);
        const float x = (i % 3 - 1) * 1.9f;
        const float z = i < 3 ? 1.2f : -1.6f;
        m->transform()->SetPosition({x, 0.0f, z});
        m->transform()->SetEulerAngles({0.0f, i == 1 || i == 5 ? 35.0f : 0.0f, 0.0f});
        auto* a = m->GetComponent<Animator>();
        a->Play(spots[i].state);
        if (a->HasState(1, spots[i].state)) a->Play(spots[i].state, 1);
        a->Update(0.0f);
        models.push_back(m);
    }
    for (int i = 0; i < 20; ++i) eng.Step();
    RenderSystem::RenderNow();
    const Image img = ReadBack(window->drawableSize());

    const std::string dir = std::string(HS_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(window->SaveScreenshot(dir + "/characters.png"));

    // Sky at the top, grass at the bottom.
    EXPECT_GT(ShareOfHue(img, {img.w / 2, img.h - 8}, 6, cam->backgroundColor), 0.9f);
    EXPECT_GT(ShareOfHue(img, {12, 12}, 8, ColorRGB(0x9BD37A)), 0.5f);
    // Each front-row character's body colour shows around its middle.
    for (int i = 0; i < 3; ++i) {
        Transform* body = models[i]->GetComponent<CharacterRig>()->joint(RigJoint::Body);
        const glm::vec3 mid = cam->WorldToScreenPoint(body->TransformPoint({0.0f, 0.3f, 0.2f}));
        const float share =
            ShareOfHue(img, {static_cast<int>(mid.x), static_cast<int>(mid.y)}, 14, spots[i].look.body);
        EXPECT_GT(share, 0.15f) << "character " << i << " (" << spots[i].state << ")";
    }
    RenderSystem::Uninstall();
    window->Detach();
}
