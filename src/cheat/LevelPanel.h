#pragma once
// The developer menu's level list: one button per level, made from a template, on the pages of
// a paged view (`perPage` a page) when it has one, else straight under the content holder.

#include "cheat/CheatPanelElement.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"

#include <glm/vec2.hpp>

namespace engine {
class Transform;
}
class PageViewController;

class LevelPanel : public CheatPanelElement {
public:
    int levelCount = 0;
    // Builds one LevelButton object under the given parent.
    engine::Prefab _viewPreb;
    engine::Ref<engine::GameObject> _contentHolder;
    PageViewController* pager = nullptr;
    int perPage = 8;
    glm::vec2 cellSize{150.0f, 120.0f};
    glm::vec2 spacing{22.0f, 22.0f};

    void OnInitialize() override;
};
