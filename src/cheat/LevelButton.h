#pragma once
// One level of the developer menu's level list. What a tap should do is not settled yet: its
// handler does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class LevelButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> levelText;

    void OnInitialize(int levelIndex);
    int levelIndex() const { return _levelIndex; }
    void OnDestroy() override;

private:
    void OnClick() {}
    int _levelIndex = 0;
    bool _subscribed = false;
};
