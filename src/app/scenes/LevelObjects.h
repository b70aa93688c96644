#pragma once
// The living level's scene content: what the game puts on a level's doors, coins and
// characters (door swing, coin pick-up, feet, speech bubbles, behaviour-tree runner), and the
// gameplay scene's pools of cages, sparks, footprints and coin labels with their templates.

class GameView;
namespace Game {
class BubbleController;
}

namespace engine {
class GameObject;
}

namespace app::scenes {

// Called by the level hook once the level's elements are in place, before they wake.
void DressLevelObjects(engine::GameObject& root);
// The speech bubbles over a character (sad, call for help, answer), on a world-space canvas.
Game::BubbleController* BuildBubbles(engine::GameObject* character);
// Builds the four effect pools next to the gameplay view and links them into it.
void BuildEffectPools(engine::GameObject& bootstrap, GameView& view);

}  // namespace app::scenes
