/*
 * Lays pages out in a strip and turns drags into page changes. A press records where the pointer
 * and the strip were, Update places the strip from those two points each frame, and the release
 * picks a target page and starts the snap. Only when the snap lands do currentPage, the dots and
 * the listeners learn of the new page. All positions derive from offsetX, the strip's x for page
 * 0, and from currentWidth, the width of one page.
 */
#include "meta/screens/pageview/PageViewController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "meta/screens/pageview/Page.h"
#include "meta/screens/pageview/PageIndicatorUI.h"

namespace {
// Also the capacity reserved for _pageStore. Growing past it would move the pages and leave the
// pointers in m_pages dangling, so GetPage stops here and returns null for index 64 and up.
constexpr std::size_t kMaxPages = 64;
}

PageViewController::~PageViewController() = default;

void PageViewController::Awake() {
    if (!m_mainRect) m_mainRect = gameObject()->GetComponent<engine::RectTransform>();
    _pageStore.reserve(kMaxPages);
}

void PageViewController::InitializeRect() {
    // The size is read before the anchors change, because a stretched rectangle gets its size from
    // its parent. It is then written back as a fixed size.
    currentWidth = m_mainRect->width();
    currentHeight = m_mainRect->height();
    // The strip hangs from the centre of the view by its left edge; page 0 fills the view.
    m_mainRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    m_mainRect->SetPivot({0.0f, 0.5f});
    m_mainRect->SetSizeDelta({currentWidth, currentHeight});
    m_mainRect->SetAnchoredPosition({-0.5f * currentWidth, 0.0f});
    // With no pages yet, both drag limits equal the position of page 0: -500 for a view 1000 wide.
    minLeft = offsetX = maxRight = -0.5f * currentWidth;
}

// Makes all missing pages up to the index: GetPage(2) on an empty view creates pages 0, 1 and 2.
Page* PageViewController::GetPage(int index) {
    if (index < 0) return nullptr;
    const float stripWidth = m_mainRect->sizeDelta().x;
    // Before the first page the strip is one page wide, so its size is the page size. After
    // SetMainRect it spans all pages and can't be used for that.
    if (m_pages.empty()) currentWidth = stripWidth, currentHeight = m_mainRect->sizeDelta().y;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    while (static_cast<int>(m_pages.size()) <= index && _pageStore.size() < kMaxPages) {
        const int n = static_cast<int>(m_pages.size());
        engine::RectTransform* rt = engine::CreateUIObject(("Page" + std::to_string(n)).c_str(), m_mainRect);
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({currentWidth, currentHeight});
        rt->SetAnchoredPosition({currentWidth * static_cast<float>(n), 0.0f});
        // The strip x that shows the newest page, equal to PagePosition(n): for width 1000 and n =
        // 2 it is -2500.
        maxRight = -currentWidth * static_cast<float>(n) - 0.5f * currentWidth;

        // Cells grow with wider screens, up to 300 units.
        const float c = aspect / defaultRatio;
        // At 9:16 c is 1 and cells are 250 units. At 3:4 c is 1.33, and 333 is cut to 300.
        const float s = std::clamp(250.0f * c, 0.0f, 300.0f);
        auto* grid = rt->gameObject()->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {s, s};
        grid->childAlignment = engine::TextAnchor::UpperCenter;
        grid->spacing = {50.0f * c, 0.0f};
        grid->padding.top = 10.0f;
        if (pageIndicator) {
            if (auto* dots = pageIndicator->gameObject()->GetComponent<engine::RectTransform>())
                dots->SetAnchoredPosition({dots->anchoredPosition().x, -50.0f - s});
        }
        _pageStore.emplace_back();
        _pageStore.back().InitializeData(rt, grid);
        m_pages.push_back(&_pageStore.back());
    }
    return index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

// Reads the page count, so the pages must exist first. The dots are appended, so a second call
// would add another row.
void PageViewController::InitializePageIndicator() {
    if (pageIndicator) pageIndicator->InitializeInidcator(pageCount(), 0);
}

void PageViewController::SetMainRect() {
    m_mainRect->SetSizeDelta({currentWidth * static_cast<float>(std::max(1, pageCount())), currentHeight});
}

int PageViewController::GetCurrentPageIndex() const {
    // Guards the division by the width, and the clamp below, whose upper bound would be -1 without
    // pages.
    if (currentWidth <= 0.0f || m_pages.empty()) return 0;
    // With width 1000 and offsetX -500, a strip at -1700 gives 1.2, which rounds to page 1.
    const int page = static_cast<int>(std::lround((offsetX - StripX()) / currentWidth));
    return std::clamp(page, 0, pageCount() - 1);
}

// The strip moves left for later pages, so minLeft is the largest allowed x and maxRight the
// smallest. With minLeft at -500, a target of -400 becomes -470.
glm::vec2 PageViewController::DragClampElastic(glm::vec2 target) const {
    if (target.x > minLeft)
        target.x = minLeft + (target.x - minLeft) * kElasticFactor;
    else if (target.x < maxRight)
        target.x = maxRight + (target.x - maxRight) * kElasticFactor;
    return target;
}

void PageViewController::OnPointerDown(engine::PointerEventData& e) {
    if (isLerpingToPage) return;
    // Keeps a pointer to the event, not a copy: Update reads its position every frame, so the
    // event has to stay alive until the release.
    currentEvent = &e;
    isDrag = true;
    firstMouseDownPos = ToCanvas(e.position);
    firstRectDownPos = m_mainRect->anchoredPosition();
}

void PageViewController::Update() {
    if (!isDrag || isLerpingToPage || !currentEvent) return;
    // Measured from the start of the drag and not from the last frame, so the elastic factor is
    // applied once and errors don't add up.
    const float x = firstRectDownPos.x + (ToCanvas(currentEvent->position).x - firstMouseDownPos.x);
    const glm::vec2 p = DragClampElastic({x, firstRectDownPos.y});
    m_mainRect->SetAnchoredPosition({p.x, firstRectDownPos.y});
}

void PageViewController::OnPointerUp(engine::PointerEventData& e) {
    if (isLerpingToPage || !isDrag) return;
    // The release position counts even if no frame followed the last move.
    if (currentEvent == &e) Update();
    isDrag = false;
    currentEvent = nullptr;
    int target = currentPage;
    const float d = StripX() - firstRectDownPos.x;
    // A shorter drag keeps currentPage as the target, so the snap just brings the strip back.
    if (std::fabs(d) >= m_xDragThreshold) {
        // For width 1000, d = -300 gives a = 0 and one page forward; d = -1100 gives a = 1 and
        // two. The extra 10 units keep a drag of exactly one width at one page.
        const int a = static_cast<int>(std::floor(std::fabs(d / (currentWidth + 10.0f))));
        target += d < 0.0f ? a + 1 : -(a + 1);
        target = std::clamp(target, 0, std::max(0, pageCount() - 1));
    }
    // Set before the tween starts, so presses and moves are refused until it lands.
    isLerpingToPage = true;
    engine::TweenAnchorPosX(*m_mainRect, PagePosition(target), kSnapDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, target] {
            // Cleared before the listeners run, so they find the view ready for input. They are
            // called even when the strip returns to the same page.
            isLerpingToPage = false;
            currentPage = target;
            if (pageIndicator) pageIndicator->SetCurrentActive(currentPage);
            onPageChanged.Invoke(currentPage);
        });
}

glm::vec2 PageViewController::ToCanvas(glm::vec2 screen) const {
    // Pointer positions are window pixels; the strip moves in canvas units.
    const engine::Canvas* canvas = m_mainRect ? m_mainRect->canvas() : nullptr;
    // At a scale of 2, 200 pixels are 100 units. A scale of 0 returns the pixels unchanged and
    // avoids the division.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0.0f ? screen / scale : screen;
}

float PageViewController::StripX() const { return m_mainRect->anchoredPosition().x; }
