/*
 * Clones the template once for each index from 0 to levelCount - 1 and gives each button its
 * index; without template or holder it builds nothing.
 */
#include "cheat/LevelPanel.h"

#include "cheat/LevelButton.h"
#include "engine/core/GameObject.h"

void LevelPanel::OnInitialize() {
    if (!_viewPreb || !_contentHolder) return;
    for (int index = 0; index < levelCount; ++index) {
        engine::GameObject* view = engine::Prefabs::Instantiate(_viewPreb, _contentHolder->transform());
        view->SetActive(true);
        if (auto* button = view->GetComponent<LevelButton>()) button->OnInitialize(index);
    }
}
