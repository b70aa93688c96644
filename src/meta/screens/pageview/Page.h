#pragma once
// One page of a paged view: its rectangle in the strip and the grid that lays its tiles out.

namespace engine {
class RectTransform;
class GridLayoutGroup;
}  // namespace engine

class Page {
public:
    engine::RectTransform* m_mainRect = nullptr;
    engine::GridLayoutGroup* m_layoutGroup = nullptr;

    void InitializeData(engine::RectTransform* rectTransform, engine::GridLayoutGroup* layoutGroup) {
        m_mainRect = rectTransform;
        m_layoutGroup = layoutGroup;
    }
};
