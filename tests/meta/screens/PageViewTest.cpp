// The paged view: where a drag lands, the elastic ends, the cell sizes per screen shape, and
// input refused while a snap runs. Drags go through the real pointer events.

#include <cmath>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "meta/screens/MetaFixture.h"
#include "meta/screens/pageview/Page.h"
#include "meta/screens/pageview/PageIndicatorUI.h"
#include "meta/screens/pageview/PageViewController.h"

namespace {

constexpr float kPageWidth = 1000.0f;
// The middle of a 1080 x 1920 screen, where Build anchors the viewport, so a press here lands on
// the strip.
const glm::vec2 kCentre{540.0f, 960.0f};

class PageViewTest : public MetaTest {
protected:
    // A 1000 x 600 view in the middle of the screen with `pages` pages and a dot row.
    PageViewController* Build(int pages) {
        engine::RectTransform* viewport = engine::CreateUIObject("Viewport", canvas);
        viewport->Place({0.5f, 0.5f}, {0, 0}, {kPageWidth, 600});
        engine::RectTransform* strip = engine::CreateUIObject("Strip", viewport);
        strip->SetSizeDelta({kPageWidth, 600});
        // Fully transparent, yet still the target for pointer events: without an Image the strip
        // would have nothing to be hit.
        strip->gameObject()->AddComponent<engine::Image>()->SetAlpha(0.0f);  // catches the pointer
        engine::RectTransform* dots = engine::CreateUIObject("Dots", viewport);
        dots->Place({0.5f, 1.0f}, {0, 0}, {300, 40});
        auto* indicator = dots->gameObject()->AddComponent<PageIndicatorUI>();
        // The indicator calls this to make a dot under the given parent. The dot's image ignores
        // raycasts so that it cannot take a press meant for the strip, and the child "Lit" stands
        // for the highlighted state.
        indicator->templatePreb = [](engine::Transform* parent) {
            engine::RectTransform* dot = engine::CreateUIObject("Dot", parent->gameObject()->GetComponent<engine::RectTransform>());
            dot->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
            engine::CreateUIObject("Lit", dot);
            return dot->gameObject();
        };
        auto* view = strip->gameObject()->AddComponent<PageViewController>();
        view->pageIndicator = indicator;
        view->InitializeRect();
        // Asking for the last index is what creates the pages: Build(4) asks for page 3 and gets
        // pages 0 to 3. No other call here passes the count, so the indicator and the strip's rect
        // are set up after this one.
        view->GetPage(pages - 1);
        view->InitializePageIndicator();
        view->SetMainRect();
        return view;
    }
    // Jumps without a snap. Index and strip position are set together, because a drag starts from
    // the position while the release counts from the index.
    void ShowPage(PageViewController* view, int page) {
        view->currentPage = page;
        view->m_mainRect->SetAnchoredPosition({view->PagePosition(page), 0.0f});
    }
    float StripX(PageViewController* view) const { return view->m_mainRect->anchoredPosition().x; }
};

TEST_F(PageViewTest, ReleaseSnapsToThePageTheDragEarned) {
    struct Case {
        const char* what;
        int startPage;
        float dx;  // canvas units (one per pixel here); negative is to the left
        int expectPage;
    };
    // Travel of 100 units earns a page, and more than a page width plus 10 earns two: 1015 is past
    // 1010, so page 0 goes to 2. The result is kept within 0 to 3, so 5000 units to the left still
    // end on page 3.
    const Case cases[] = {
        {"99 units to the left is not enough", 0, -99.0f, 0},
        {"100 units to the left moves one page", 0, -100.0f, 1},
        {"100 units to the right moves one page back", 2, 100.0f, 1},
        {"past one page width plus 10 moves two pages", 0, -(kPageWidth + 10.0f) - 5.0f, 2},
        {"a very long drag stops at the last page", 0, -5000.0f, 3},
        {"right on the first page goes nowhere", 0, 300.0f, 0},
        {"left on the last page goes nowhere", 3, -300.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageViewController* view = Build(4);
        ShowPage(view, c.startPage);
        Swipe(kCentre, c.dx);
        EXPECT_TRUE(view->isLerpingToPage);
        // Longer than the snap takes, so the strip is at rest when it is compared.
        Seconds(0.3);
        EXPECT_FALSE(view->isLerpingToPage);
        EXPECT_EQ(view->currentPage, c.expectPage);
        EXPECT_FLOAT_EQ(StripX(view), view->PagePosition(c.expectPage));
        EXPECT_EQ(view->pageIndicator->currentIndex(), c.expectPage) << "the lit dot follows";
        EXPECT_EQ(view->GetCurrentPageIndex(), c.expectPage);
        // The parent is the viewport, which also holds the dots. Removing it leaves the next row's
        // view alone under the pointer.
        engine::Object::Destroy(view->transform()->parent()->gameObject());
        eng.Step();
    }
}

TEST_F(PageViewTest, TheStripFollowsTheFingerAndResistsBeyondTheEnds) {
    PageViewController* view = Build(3);
    const float first = view->minLeft;
    ASSERT_FLOAT_EQ(first, -0.5f * kPageWidth);
    // Page i rests at -1000 * i - 500, so three pages run from -500 to -2500.
    ASSERT_FLOAT_EQ(view->maxRight, -2.0f * kPageWidth - 0.5f * kPageWidth);

    Down(kCentre);
    eng.Step();
    Move(kCentre + glm::vec2(-400.0f, 0.0f));
    eng.Step();
    EXPECT_FLOAT_EQ(StripX(view), first - 400.0f) << "one to one between the ends";
    Move(kCentre + glm::vec2(200.0f, 0.0f));
    eng.Step();
    // The offset counts from the press, not from the last move: the finger is 200 right of its
    // start, and the strip stands at -500 + 60 = -440.
    EXPECT_FLOAT_EQ(StripX(view), first + 0.3f * 200.0f) << "30 % beyond the first page";
    Up(kCentre + glm::vec2(200.0f, 0.0f));
    eng.Step();
    Seconds(0.3);
    EXPECT_EQ(view->currentPage, 0) << "60 units of strip travel is under the threshold";

    ShowPage(view, 2);
    Down(kCentre);
    eng.Step();
    Move(kCentre + glm::vec2(-500.0f, 0.0f));
    eng.Step();
    // 500 units past the end move the strip 150, to -2650. That is over the threshold, but there
    // is no page after the last, so the release returns to page 2.
    EXPECT_FLOAT_EQ(StripX(view), view->maxRight - 0.3f * 500.0f) << "30 % beyond the last page";
    Up(kCentre + glm::vec2(-500.0f, 0.0f));
    eng.Step();
    Seconds(0.3);
    EXPECT_EQ(view->currentPage, 2);
}

TEST_F(PageViewTest, APressDuringTheSnapIsIgnored) {
    PageViewController* view = Build(3);
    Swipe(kCentre, -300.0f);
    // The swipe has earned page 1 and its snap is still running when the next press comes.
    ASSERT_TRUE(view->isLerpingToPage);
    Down(kCentre);
    eng.Step();
    EXPECT_FALSE(view->isDrag);
    // Accepted, this drag of 600 would have earned page 2, so ending on page 1 shows it was
    // dropped as a whole.
    Move(kCentre + glm::vec2(-600.0f, 0.0f));
    eng.Step();
    Up(kCentre + glm::vec2(-600.0f, 0.0f));
    Seconds(0.3);
    EXPECT_EQ(view->currentPage, 1) << "the second swipe came while the first was snapping";
    EXPECT_FLOAT_EQ(StripX(view), view->PagePosition(1));
}

TEST_F(PageViewTest, CellsGrowWithTheScreenAspectUpToTheirLimit) {
    struct Case {
        int width, height;
        float cell, spacing;
    };
    // Cell and spacing scale with the aspect relative to 9:16. At 1200 wide the factor is 1.111,
    // giving 277.8 and 55.6. At 1440 the factor is 1.333: the cell would be 333.3 and is held at
    // 300, while the spacing has no such cap and reaches 66.7.
    const Case cases[] = {
        {1080, 1920, 250.0f, 50.0f},                          // exactly 9:16
        {1200, 1920, 250.0f * 1200 / 1080, 50.0f * 1200 / 1080},  // a little wider
        {1440, 1920, 300.0f, 50.0f * 1440 / 1080},            // wide: the cell stops at 300
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set before Build, because the cell size is worked out while the view is being built.
        engine::Screen::SetSize(c.width, c.height);
        PageViewController* view = Build(2);
        for (Page* page : view->m_pages) {
            EXPECT_NEAR(page->m_layoutGroup->cellSize.x, c.cell, 0.01f);
            EXPECT_NEAR(page->m_layoutGroup->cellSize.y, c.cell, 0.01f);
            EXPECT_NEAR(page->m_layoutGroup->spacing.x, c.spacing, 0.01f);
            EXPECT_FLOAT_EQ(page->m_layoutGroup->padding.top, 10.0f);
        }
        const auto* dots = view->pageIndicator->gameObject()->GetComponent<engine::RectTransform>();
        // The dots move down with the cell: -300 for a cell of 250, -350 for one of 300.
        EXPECT_NEAR(dots->anchoredPosition().y, -50.0f - c.cell, 0.01f);
        EXPECT_EQ(view->m_pages[1]->m_mainRect->gameObject()->name(), "Page1");
        EXPECT_FLOAT_EQ(view->m_mainRect->sizeDelta().x, 2 * kPageWidth) << "the strip spans every page";
    }
}

}  // namespace
