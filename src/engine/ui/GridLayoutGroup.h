#pragma once
// Lays the active children out in a grid of equal cells, row by row from the upper left,
// aligned as a block inside the padded rectangle.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout(RectTransform& self) override;
    // Columns and rows the current children take.
    glm::ivec2 gridSize(const RectTransform& self) const;
};

}  // namespace engine
