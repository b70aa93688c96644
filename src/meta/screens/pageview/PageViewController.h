#pragma once
// A horizontally paged container: pages are made on demand side by side in one content strip,
// the strip follows the finger (at 30 % beyond the first and last page) and snaps to a page
// when the finger lifts. Knows nothing of what the pages hold.
//
// Set-up, once: InitializeRect, GetPage for every page needed, InitializePageIndicator,
// SetMainRect. Input is refused while a snap runs, so a snap always ends before the next drag.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventSystem.h"
#include "meta/screens/pageview/Page.h"

namespace engine {
class RectTransform;
}

class PageIndicatorUI;

class PageViewController : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IDragHandler {
public:
    static constexpr float kElasticFactor = 0.3f;
    static constexpr float kSnapDuration = 0.25f;  // seconds

    engine::RectTransform* m_mainRect = nullptr;  // the strip; this object's rectangle by default
    float m_xDragThreshold = 100.0f;               // canvas units
    PageIndicatorUI* pageIndicator = nullptr;
    std::vector<Page*> m_pages;
    const engine::PointerEventData* currentEvent = nullptr;
    float defaultRatio = 0.5625f;  // 9:16
    float currentWidth = 0.0f, currentHeight = 0.0f;
    float minLeft = 0.0f;
    float maxRight = 0.0f;
    float offsetX = 0.0f;
    int currentPage = 0;
    glm::vec2 firstMouseDownPos{0.0f};  // canvas units
    glm::vec2 firstRectDownPos{0.0f};
    bool isDrag = false;
    bool isLerpingToPage = false;

    // Raised when a snap has landed, with the page now shown.
    engine::Event<int> onPageChanged;

    ~PageViewController() override;
    void Awake() override;

    void InitializeRect();
    Page* GetPage(int index);
    void InitializePageIndicator();
    void SetMainRect();
    // The page the strip shows most of.
    int GetCurrentPageIndex() const;
    glm::vec2 DragClampElastic(glm::vec2 target) const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // The strip x that shows page `index`.
    float PagePosition(int index) const { return offsetX - currentWidth * static_cast<float>(index); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData&) override {}
    void Update() override;

private:
    glm::vec2 ToCanvas(glm::vec2 screen) const;
    float StripX() const;
    std::vector<Page> _pageStore;  // reserved up front: m_pages points into it
};
