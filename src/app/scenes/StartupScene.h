#pragma once
// The start-up scene ("Startup", first in the build): creates the app-wide objects, starts the
// telemetry kit and hands over to the home scene.

namespace engine {
class Scene;
}

namespace app::scenes {

void BuildStartupScene(engine::Scene& scene);
// The app-wide objects the game reaches through their Instance: the start-up handler, the
// sound player and the ad pacing, each kept across scene loads. Creates only missing ones.
void CreateAppWideObjects();

}  // namespace app::scenes
