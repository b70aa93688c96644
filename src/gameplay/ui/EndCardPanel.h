#pragma once
// One of the two end-of-game panels (win, lose) under the end screen's panel holder.

#include "engine/core/Component.h"

class GameView;

namespace engine {
class Button;
}

namespace Game::UI {

class EndCardPanel : public engine::Component {
public:
    virtual void InitializePanel(GameView* gameView) = 0;
    // The button Enter and Space press on this panel while it waits for the player, or none.
    virtual engine::Button* MainButton() const = 0;
};

}  // namespace Game::UI
