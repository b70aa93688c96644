#pragma once
// Builders of the gameplay scene ("GameplayHideFindSeek") and of a small home scene
// ("HomeScene"), the character models of the skin catalogue, and the hook that gives every
// level its LevelView and its characters their UnitView.

namespace engine {
class Scene;
}

namespace app::scenes {

// The bootstrap object with GameStartBehaviour, GameView and the scene views beside it, the
// camera rig and the HUD canvas.
void BuildGameplayScene(engine::Scene& scene);
// The mode choice: two buttons that store the mode and load the gameplay scene.
void BuildHomeScene(engine::Scene& scene);
// Skin model prefabs ("Skin/<SkinID>") named by the catalogue.
void RegisterSkinPrefabs();
// Adds the game's level components to every level built from a level file.
void InstallLevelHook();
// The app-wide objects the gameplay reaches through their Instance: the start-up handler, the
// sound player and the ad pacing, each kept across scene loads. For the start-up scene.
void CreateAppWideObjects();
// All of the above but CreateAppWideObjects: both builders, the skin prefabs and the level hook.
void RegisterSpineScenes();

}  // namespace app::scenes
