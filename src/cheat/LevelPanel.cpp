#include "cheat/LevelPanel.h"

#include "cheat/LevelButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "meta/screens/pageview/Page.h"
#include "meta/screens/pageview/PageIndicatorUI.h"
#include "meta/screens/pageview/PageViewController.h"

#include <algorithm>

void LevelPanel::OnInitialize() {
    if (!_viewPreb || !_contentHolder) return;
    // The pager places its dots for shop tiles; the panel keeps them where it put them.
    engine::RectTransform* dots = pager && pager->pageIndicator ? pager->pageIndicator->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const glm::vec2 dotsAt = dots ? dots->anchoredPosition() : glm::vec2(0.0f);
    if (pager) pager->InitializeRect();
    for (int index = 0; index < levelCount; ++index) {
        engine::Transform* parent = _contentHolder->transform();
        if (pager) {
            Page* page = pager->GetPage(index / std::max(1, perPage));
            if (!page) break;
            // The page's own grid is sized for shop tiles; level buttons are smaller.
            page->m_layoutGroup->cellSize = cellSize;
            page->m_layoutGroup->spacing = spacing;
            page->m_layoutGroup->childAlignment = engine::TextAnchor::UpperLeft;
            parent = page->m_mainRect->transform();
        }
        engine::GameObject* view = engine::Prefabs::Instantiate(_viewPreb, parent);
        view->SetActive(true);
        if (auto* button = view->GetComponent<LevelButton>()) button->OnInitialize(index);
    }
    if (pager) {
        pager->InitializePageIndicator();
        pager->SetMainRect();
        if (dots) {
            dots->SetAnchoredPosition(dotsAt);
            dots->gameObject()->SetActive(pager->pageCount() > 1);  // one page needs no dots
        }
    }
}
