#pragma once
// The developer menu's level list: one button per level, made from a template.

#include "cheat/CheatPanelElement.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"

namespace engine {
class Transform;
}

class LevelPanel : public CheatPanelElement {
public:
    int levelCount = 0;
    // Builds one LevelButton object under the given parent.
    engine::Prefab _viewPreb;
    engine::Ref<engine::GameObject> _contentHolder;

    void OnInitialize() override;
};
