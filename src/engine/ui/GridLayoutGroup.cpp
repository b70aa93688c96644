/*
 * Places the active children that have a RectTransform into equal cells, filling rows from the
 * upper left. gridSize picks the columns first, from the constraint or the free width, and derives
 * the rows. ApplyLayout then aligns the block as a whole and overwrites the anchors, size and
 * position of the children it places.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Must skip the same children as the loop in ApplyLayout, or the grid would be sized for another
// number of cells.
int ActiveChildren(const RectTransform& self) {
    int n = 0;
    for (Transform* c : self.transform()->children())
        if (c->gameObject()->activeSelf() && c->gameObject()->GetComponent<RectTransform>()) ++n;
    return n;
}
}  // namespace

glm::ivec2 GridLayoutGroup::gridSize(const RectTransform& self) const {
    const int n = ActiveChildren(self);
    if (n == 0) return {0, 0};
    const glm::vec4 r = self.rect();
    int cols;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        cols = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    } else {
        // N columns need N - 1 gaps, so one spacing is added before dividing: width 320, cell 100
        // and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down.
        const float avail = r.z - padding.left - padding.right + spacing.x;
        cols = std::max(1, static_cast<int>(std::floor((avail + 0.001f) / std::max(cellSize.x + spacing.x, 1e-3f))));
    }
    cols = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    return {cols, rows};
}

void GridLayoutGroup::ApplyLayout(RectTransform& self) {
    const glm::ivec2 g = gridSize(self);
    if (g.x == 0) return;
    const glm::vec4 r = self.rect();
    const glm::vec2 block{static_cast<float>(g.x) * cellSize.x + static_cast<float>(g.x - 1) * spacing.x,
                          static_cast<float>(g.y) * cellSize.y + static_cast<float>(g.y - 1) * spacing.y};
    const float innerW = r.z - padding.left - padding.right, innerH = r.w - padding.top - padding.bottom;
    const int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor running left to right, then top to bottom: value 5 gives fx 1 and fy
    // 0.5.
    const float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
    // Offsets from the upper left corner of the parent's rectangle.
    const float startX = padding.left + (innerW - block.x) * fx;
    const float startY = padding.top + (innerH - block.y) * fy;
    int i = 0;
    for (Transform* c : self.transform()->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        auto* crt = c->gameObject()->GetComponent<RectTransform>();
        if (!crt) continue;
        const int col = i % g.x, row = i / g.x;
        ++i;
        crt->SetAnchors({0, 1}, {0, 1});
        crt->SetSizeDelta(cellSize);
        const glm::vec2 pv = crt->pivot();
        const float x = startX + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * pv.x;
        // The position is that of the pivot, and y counts downwards here, hence 1 - pv.y; the sign
        // flips below because anchored y points up.
        const float y = startY + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * (1.0f - pv.y);
        crt->SetAnchoredPosition({x, -y});
    }
}

}  // namespace engine
