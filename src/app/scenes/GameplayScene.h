#pragma once
// The gameplay scene ("GameplayHideFindSeek"): the camera rig, the HUD canvas with its HUDs,
// the restart cover, and the bootstrap object that starts a game.

namespace engine {
class Scene;
}

namespace app::scenes {

void BuildGameplayScene(engine::Scene& scene);

}  // namespace app::scenes
