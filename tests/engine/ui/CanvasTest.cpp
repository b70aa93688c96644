#include "UiFixture.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST_F(UiTest, WorldCanvasFollowsItsObjectAndFacesTheCamera) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 10, -8});
    camGo->transform()->LookAt({0, 0, 0});
    GameObject* unit = GameObject::Create("Unit");
    unit->transform()->SetPosition({3, 0, 2});
    RectTransform* label = CreateUIObject("Label", nullptr);
    // The label keeps no world position of its own here: the local offset of 2 up, set next, is
    // added to wherever the unit stands.
    label->transform()->SetParent(unit->transform(), false);
    label->transform()->SetLocalPosition({0, 2, 0});
    auto* c = label->gameObject()->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->faceCamera = true;
    label->SetSizeDelta({200, 50});
    Box("Back", label, {0.5f, 0.5f}, {0, 0}, {200, 50});

    unit->transform()->SetPosition({-1, 0, 4});  // the label goes with its object
    glm::vec3 corners[4];
    label->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: the unit at (-1, 0, 4)
    // plus the offset (0, 2, 0) gives (-1, 2, 4). The edge from 1 to 2 is the width, 200 canvas
    // units times worldScale.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(glm::distance(centre, glm::vec3(-1, 2, 4)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(corners[2], corners[1]), 200 * c->worldScale, 1e-4f);
    // Its plane faces the camera: the local x and y axes are the camera's right and up.
    EXPECT_NEAR(glm::dot(glm::normalize(corners[3] - corners[0]), cam->transform()->right()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(corners[1] - corners[0]), cam->transform()->up()), 1.0f, 1e-4f);
    // And a screen point over it maps back onto the label.
    const glm::vec3 s = cam->WorldToScreenPoint(centre);
    EXPECT_TRUE(label->ContainsScreenPoint({s.x, s.y}, cam));
    // 300 pixels to the side is further than half the label's width as seen from here, so the
    // point misses.
    EXPECT_FALSE(label->ContainsScreenPoint({s.x + 300, s.y}, cam));
}

TEST_F(UiTest, AWorldCanvasWithAScreenShareStopsGrowingInACloseUp) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 10, -8});
    // The camera looks straight at the label, so the distance between them is also the label's
    // depth, which the expected share below relies on.
    camGo->transform()->LookAt({0, 2, 0});
    RectTransform* label = CreateUIObject("Label", nullptr);
    label->transform()->SetPosition({0, 2, 0});
    auto* c = label->gameObject()->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->faceCamera = true;
    c->maxScreenShare = 0.05f;
    label->SetSizeDelta({200, 50});
    // Gives the label's height as a fraction of the screen's, by projecting the top and bottom
    // corners of one side. It reads the corners anew on each call, so changes to the camera or the
    // cap show at once.
    const auto shownShare = [&] {
        glm::vec3 corners[4];
        label->GetWorldCorners(corners);
        const float top = cam->WorldToScreenPoint(corners[1]).y, bottom = cam->WorldToScreenPoint(corners[0]).y;
        return std::abs(top - bottom) / static_cast<float>(cam->pixelHeight());
    };
    // 0.5 units tall at about 11.3 units with a 60-degree view: about 3.8 % of the screen, under the cap.
    const float far = shownShare();
    EXPECT_NEAR(far, 0.5f / (2.0f * glm::length(glm::vec3(0, 8, -8)) * std::tan(glm::radians(30.0f))), 1e-3f);
    cam->SetFieldOfView(15.0f);  // zoomed in: it would fill about 14 %
    EXPECT_NEAR(shownShare(), 0.05f, 1e-3f);
    cam->SetFieldOfView(60.0f);
    camGo->transform()->SetPosition({0, 4, -1});  // close up
    camGo->transform()->LookAt({0, 2, 0});
    EXPECT_NEAR(shownShare(), 0.05f, 1e-3f);
    c->maxScreenShare = 0.0f;  // without a cap it grows with the view
    // From (0, 4, -1) the label is about 2.24 units away and the 60-degree view is about 2.58
    // units tall there, so 0.5 units fill about 19 % of it.
    EXPECT_GT(shownShare(), 0.1f);
}

TEST_F(UiTest, AWorldCanvasKeptOnScreenSlidesBackInsideWithoutResizing) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 10, -8});
    camGo->transform()->LookAt({0, 2, 0});
    RectTransform* label = CreateUIObject("Label", nullptr);
    auto* c = label->gameObject()->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->faceCamera = true;
    c->screenMargin = 10.0f;
    label->SetSizeDelta({360, 90});
    Image* back = Box("Back", label, {0.5f, 0.5f}, {0, 0}, {360, 90});
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    const float depth = glm::length(glm::vec3(0, 8, -8));
    // The label's rectangle on screen: min x, min y, max x, max y.
    const auto shown = [&] {
        glm::vec3 corners[4];
        label->GetWorldCorners(corners);
        glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const glm::vec3& corner : corners) {
            const glm::vec3 p = cam->WorldToScreenPoint(corner);
            r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
        }
        return r;
    };
    const auto placeAt = [&](glm::vec2 screen) {
        label->transform()->SetPosition(cam->ScreenToWorldPoint({screen.x, screen.y, depth}));
    };

    placeAt({w * 0.5f, h * 0.5f});
    const glm::vec4 middle = shown();
    const glm::vec2 size{middle.z - middle.x, middle.w - middle.y};
    ASSERT_GT(size.x, 60.0f);  // big enough on screen for the edges to matter

    // Anchors on screen near each edge: the whole label ends inside, margin kept, size unchanged.
    const glm::vec2 nearEdges[] = {{w - 20, h * 0.5f}, {15, h * 0.5f}, {w * 0.5f, h - 5}, {w * 0.5f, 5}, {w - 1, h - 1}};
    for (const glm::vec2 at : nearEdges) {
        SCOPED_TRACE(testing::Message() << "anchor " << at.x << ", " << at.y);
        placeAt(at);
        c->keepOnScreen = false;
        const glm::vec4 cut = shown();
        EXPECT_TRUE(cut.x < 0 || cut.y < 0 || cut.z > w || cut.w > h);  // it would be cut off
        c->keepOnScreen = true;
        const glm::vec4 r = shown();
        EXPECT_GE(r.x, 10.0f - 0.5f);
        EXPECT_GE(r.y, 10.0f - 0.5f);
        EXPECT_LE(r.z, w - 10.0f + 0.5f);
        EXPECT_LE(r.w, h - 10.0f + 0.5f);
        EXPECT_NEAR(r.z - r.x, size.x, 0.5f);
        EXPECT_NEAR(r.w - r.y, size.y, 0.5f);
        // The object stays where it is; only its label slides.
        EXPECT_NEAR(cam->WorldToScreenPoint(label->transform()->position()).x, at.x, 0.5f);
    }

    // Once the point it sits on has left the view, the label is not shown at all.
    const auto drawn = [&] {
        UISystem::UpdateLayout();
        for (const UINode& n : UISystem::nodes())
            if (n.graphic == back) return true;
        return false;
    };
    placeAt({w - 20, h * 0.5f});
    EXPECT_TRUE(drawn());
    placeAt({w + 30, h * 0.5f});
    EXPECT_FALSE(drawn());
    placeAt({w * 0.5f, -30});
    EXPECT_FALSE(drawn());
    label->transform()->SetPosition({0, 12, -12});  // behind the camera
    EXPECT_FALSE(drawn());
    // Over an object (a name over a head), the object's own point decides: a character at the
    // top edge keeps its name, pushed down inside, though the head is above the screen.
    GameObject* unit = GameObject::Create("Unit");
    label->transform()->SetParent(unit->transform(), false);
    label->transform()->SetLocalPosition({0, 2, 0});
    unit->transform()->SetPosition(cam->ScreenToWorldPoint({w * 0.5f, h - 5, depth}));
    EXPECT_GT(cam->WorldToScreenPoint(label->transform()->position()).y, h);
    EXPECT_TRUE(drawn());
    EXPECT_LE(shown().w, h - 10.0f + 0.5f);
    unit->transform()->SetPosition(cam->ScreenToWorldPoint({w * 0.5f, h + 30, depth}));
    EXPECT_FALSE(drawn());
    c->keepOnScreen = false;  // without the option it is drawn wherever it is
    EXPECT_TRUE(drawn());
}

TEST_F(UiTest, MasksClipDrawingAndHitsAndGroupsFadeTheirSubtree) {
    NullRenderer renderer;  // so the UI hands its draw lists over
    UISystem::Install(eng);
    Image* strip = Box("Strip", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    strip->gameObject()->AddComponent<RectMask>();
    Image* inside = Box("Page0", strip->rectTransform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    // Centred 400 to the right, this page spans x 790 to 1090, while the strip ends at 740. It
    // lies wholly outside the mask, though a ray at x 940 falls within its own rectangle.
    Image* outside = Box("Page1", strip->rectTransform(), {0.5f, 0.5f}, {400, 0}, {300, 300});
    UISystem::UpdateLayout();
    EventSystem& es = EventSystem::current();
    EXPECT_EQ(es.RaycastTop({540, 960}), inside->gameObject());
    EXPECT_EQ(es.RaycastTop({540 + 400, 960}), nullptr) << "the masked-off page takes no touches";
    (void)outside;

    auto* group = strip->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    renderer.RenderFrame();
    const DrawList& list = canvas->gameObject()->GetComponent<Canvas>()->_list;
    ASSERT_FALSE(list.vertices.empty());
    // The top byte of a vertex colour is alpha: 0.5 * 255 = 127.5, rounded up to 128. The group
    // sits on the strip, so this covers the vertices of its children too.
    for (const auto& v : list.vertices) EXPECT_EQ(v.color >> 24, 128u);  // white at half alpha
    ASSERT_FALSE(list.commands.empty());
    // The clip's z is its width, here that of the 400-unit strip.
    EXPECT_EQ(list.commands.back().clip.z, 400);

    // F3 adds the statistics overlay as one more screen list.
    const int before = renderer.stats().drawCalls;
    eng.input().InjectKey(Key::F3, true);
    eng.Step();
    eng.input().InjectKey(Key::F3, false);
    eng.Step();
    EXPECT_TRUE(UISystem::debugOverlayVisible());
    renderer.RenderFrame();
    renderer.RenderFrame();
    EXPECT_EQ(renderer.stats().drawCalls, before + 1);
    // The overlay switch is static, so it is turned off again to keep the extra list out of later
    // tests.
    UISystem::SetDebugOverlayVisible(false);
}
