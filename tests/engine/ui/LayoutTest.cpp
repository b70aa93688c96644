/*
 * Pins down where UI rectangles end up on screen, and how much of an image is drawn when it is
 * only partly filled. Most tests build boxes under the fixture's canvas, read back world corners
 * and compare them with positions worked out by hand. The fixture's 1080 by 1920 screen gives a
 * scale factor of 1, so canvas units equal pixels except where a test resizes the screen. The fill
 * test skips the screen and measures the triangles an image emits.
 */
#include "UiFixture.h"

#include <vector>

#include "engine/ui/GridLayoutGroup.h"

using namespace engine;

namespace {
// Corners 0 and 2 are opposite, so their midpoint is the centre even for a turned or scaled
// rectangle.
glm::vec2 Centre(const RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}
// This is the diagonal from corner 0 to corner 2, which equals width and height only while the
// rectangle is not rotated.
glm::vec2 Size(const RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    return glm::vec2(c[2] - c[0]);
}
}  // namespace

TEST_F(UiTest, CanvasScalesTheReferenceAndAnchorsFollowTheWindow) {
    RectTransform* topRight = Box("TopRight", canvas, {1, 1}, {-50, -100}, {200, 100})->rectTransform();
    RectTransform* bottomBar = CreateUIObject("Bar", canvas);
    bottomBar->SetAnchors({0, 0}, {1, 0});
    bottomBar->SetPivot({0.5f, 0});
    // With the anchors spread over the full width, x is added to the parent's width: 1080 - 40 =
    // 1040 at scale 1. The y anchors coincide, so 150 is the plain height.
    bottomBar->SetSizeDelta({-40, 150});  // 20 units in from each side
    bottomBar->SetAnchoredPosition({0, 30});
    RectTransform* child = Box("Child", topRight, {0, 0}, {10, 10}, {20, 20})->rectTransform();

    // The expected scale is the geometric mean of width / 1080 and height / 1920. For 1080x1080
    // that is sqrt(1 * 0.5625) = 0.75, and for 540x960 both ratios are 0.5.
    struct Case {
        int w, h;
        float scale;
    };
    // Portrait reference, half size, and a wider window where width and height are matched halfway.
    for (const Case& c : {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}, Case{1080, 1080, std::sqrt(1.0f * 1080.0f / 1920.0f)}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // No frame and no UpdateLayout call comes between the resize and the reads below, so scale
        // and corners must follow the new size by themselves.
        Screen::SetSize(c.w, c.h);
        const float s = c.scale;
        EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), s, 1e-4f);
        // Top right: pivot at the element's top-right corner, 50 and 100 units in.
        const glm::vec2 tr = Centre(topRight);
        // The centre is the 50 unit offset plus half the 200 unit width in from the right edge. At
        // 540x960 that gives 540 - 150 * 0.5 = 465.
        EXPECT_NEAR(tr.x, static_cast<float>(c.w) - (50 + 100) * s, 0.01f);
        EXPECT_NEAR(tr.y, static_cast<float>(c.h) - (100 + 50) * s, 0.01f);
        EXPECT_NEAR(Size(topRight).x, 200 * s, 0.01f);
        // Stretched bar: the full width minus the insets, whatever the window.
        EXPECT_NEAR(Size(bottomBar).x, static_cast<float>(c.w) - 40 * s, 0.01f);
        EXPECT_NEAR(Size(bottomBar).y, 150 * s, 0.01f);
        EXPECT_NEAR(Centre(bottomBar).y, (30 + 75) * s, 0.01f);
        // Nested: the child's pivot (its bottom left) at 10, 10 from the parent's bottom left.
        glm::vec3 pc[4], cc[4];
        topRight->GetWorldCorners(pc);
        child->GetWorldCorners(cc);
        EXPECT_NEAR(cc[0].x - pc[0].x, 10 * s, 0.01f);
        EXPECT_NEAR(cc[0].y - pc[0].y, 10 * s, 0.01f);
    }
}

TEST_F(UiTest, PositionRotationAndScaleComposeLikeTransforms) {
    RectTransform* a = Box("A", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100})->rectTransform();
    a->transform()->SetLocalScale({2, 2, 1});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    glm::vec3 c[4];
    // The diagonal (400, 200) turned by 90 degrees becomes (-200, 400), so the checks below take
    // absolute values.
    a->GetWorldCorners(c);
    // Turned a quarter anticlockwise and doubled: 200 tall, 400 wide becomes 200 wide, 400 tall.
    EXPECT_NEAR(std::abs(c[2].x - c[0].x), 200.0f, 0.01f);
    EXPECT_NEAR(std::abs(c[2].y - c[0].y), 400.0f, 0.01f);
    // Setting a screen position moves the anchored position so the pivot lands there.
    a->transform()->SetLocalEulerAngles({0, 0, 0});
    a->SetPosition({100, 300, 0});
    EXPECT_NEAR(a->position().x, 100.0f, 1e-3f);
    // The anchor is the canvas centre, x = 540, so a pivot at 100 needs an anchored x of -440.
    EXPECT_NEAR(a->anchoredPosition().x, 100.0f - 540.0f, 1e-3f);
    // The scale of 2 is still set, so the half width is 200: 190 to the right is inside and 210 is
    // outside.
    EXPECT_TRUE(a->ContainsScreenPoint({100 + 190, 300}));
    EXPECT_FALSE(a->ContainsScreenPoint({100 + 210, 300}));
}

TEST_F(UiTest, GridLayoutPlacesCellsRowByRowInsideThePadding) {
    RectTransform* page = Box("Page", canvas, {0.5f, 0.5f}, {0, 0}, {1000, 800})->rectTransform();
    auto* grid = page->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {250, 250};
    grid->spacing = {50, 20};
    grid->padding.top = 10;
    grid->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(Box("Tile", page, {0.5f, 0.5f}, {0, 0}, {10, 10})->rectTransform());
    tiles[4]->gameObject()->SetActive(false);  // inactive children take no cell
    // The tiles were made 10 by 10 at the page centre; the sizes and places checked below have to
    // come from this pass.
    UISystem::UpdateLayout();
    // Columns come first: three cells take 850 of the 1000 units and a fourth would need 1150.
    // Four active tiles then fill two rows.
    EXPECT_EQ(grid->gridSize(*page), glm::ivec2(3, 2));
    glm::vec3 pc[4];
    page->GetWorldCorners(pc);
    const float left = pc[0].x, top = pc[1].y;
    // Three columns of 250 with 50 between = 850, centred in 1000: first cell starts 75 in.
    const float x0 = left + 75.0f;
    // Screen y grows upwards, so rows are subtracted from the top. The fourth tile starts under
    // the first column instead of being centred alone in its row.
    const glm::vec2 expected[4] = {{x0 + 125, top - 10 - 125}, {x0 + 300 + 125, top - 10 - 125}, {x0 + 600 + 125, top - 10 - 125},
                                   {x0 + 125, top - 10 - 250 - 20 - 125}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Centre(tiles[i]).x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(Centre(tiles[i]).y, expected[i].y, 0.01f) << i;
        EXPECT_NEAR(Size(tiles[i]).x, 250.0f, 0.01f);
    }
}

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
    Image* img = Box("Fill", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
    img->type = Image::Type::Filled;
    DrawList list;
    // Returns the total area of the emitted triangles. The list is cleared first because it is
    // shared by the calls, and overlapping triangles would count twice.
    auto area = [&] {
        list.Clear();
        glm::mat4 m(1.0f);
        UIMesh mesh(list, m, 1.0f, {0, 0, -1, -1});
        img->Populate(mesh, img->rectTransform()->rect(), 1.0f);
        float a = 0;
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            const glm::vec3 p = list.vertices[list.indices[i]].position, q = list.vertices[list.indices[i + 1]].position,
                            r = list.vertices[list.indices[i + 2]].position;
            // Half the cross product is a triangle's area; the absolute value makes the winding
            // order irrelevant.
            a += std::abs(glm::cross(q - p, r - p).z) * 0.5f;
        }
        return a;
    };
    struct Case {
        Image::FillMethod method;
        int origin;
        float fill;
    };
    for (const Case& c : {Case{Image::FillMethod::Horizontal, 0, 0.3f}, Case{Image::FillMethod::Horizontal, 1, 0.75f},
                          Case{Image::FillMethod::Vertical, 0, 0.5f}, Case{Image::FillMethod::Radial360, 0, 0.25f},
                          Case{Image::FillMethod::Radial360, 2, 0.5f}, Case{Image::FillMethod::Radial360, 3, 0.875f},
                          Case{Image::FillMethod::Radial360, 1, 1.0f}}) {
        // The full box is 20000 square units, so a fill of 0.3 must cover 6000. The radial amounts
        // are multiples of one eighth, because between those a sweep by angle does not cover a
        // matching share of the area.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.fill);
        EXPECT_NEAR(area(), 200.0f * 100.0f * c.fill, 1.0f) << static_cast<int>(c.method) << " origin " << c.origin;
    }
    img->SetFillAmount(0.0f);
    EXPECT_EQ(area(), 0.0f);
    // Amounts above 1 are clamped when set, so the getter gives 1 and not 2.
    img->SetFillAmount(2.0f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
}
