#pragma once
// The garden round a level's house: a lawn that reaches past anything the camera can show, a
// paved path along the outer walls, a low fence and a few trees. Scenery only: no colliders, so
// the games, the navigation mesh and the checks are those of the house alone.

namespace engine {
class GameObject;
}

namespace app::level {

struct LevelData;

// Builds the garden under `root` (the level's root, still inactive).
void BuildScenery(engine::GameObject* root, const LevelData& level);

}  // namespace app::level
