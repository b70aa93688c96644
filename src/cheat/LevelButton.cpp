/*
 * Puts a level's index on its button and subscribes the tap handler once, so a tile can be
 * initialised again with another index; destruction undoes the subscription.
 */
#include "cheat/LevelButton.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void LevelButton::OnInitialize(int levelIndex) {
    if (button && !_subscribed) {
        button->onClick += engine::Delegate<void()>(this, &LevelButton::OnClick);
        _subscribed = true;
    }
    if (levelText) levelText->SetText(std::to_string(levelIndex));
    _levelIndex = levelIndex;
}

void LevelButton::OnDestroy() {
    if (_subscribed && button) button->onClick -= engine::Delegate<void()>(this, &LevelButton::OnClick);
    _subscribed = false;
}
