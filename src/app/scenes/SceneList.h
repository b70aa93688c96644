#pragma once
// The game's scenes: the build list and every scene builder the program links, by the names
// of gameplay/core/SceneNames.h.

namespace app::scenes {

// The home and gameplay scenes with what they need: the skin models and the level hook.
void RegisterGameScenes();
// Fixes the build list and registers every scene: start-up, home, gameplay and the levels.
void RegisterScenes();

}  // namespace app::scenes
