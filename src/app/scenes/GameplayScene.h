#pragma once
// The gameplay scene ("GameplayHideFindSeek"): the camera rig, the HUD canvas with its HUDs,
// the restart cover, and the bootstrap object that starts a game.

namespace engine {
class Scene;
}
namespace Game {
class CameraFollower;
}

namespace app::scenes {

void BuildGameplayScene(engine::Scene& scene);

// The game camera: the main camera on a rig with the follower and the wall fader, at the
// authored offset from whatever it will follow.
Game::CameraFollower* BuildCameraRig();

}  // namespace app::scenes
