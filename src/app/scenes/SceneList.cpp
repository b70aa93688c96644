/*
 * Ties scene names to the functions that build them. RegisterScenes does the full set: build list
 * first, then start-up, the levels and, through RegisterGameScenes, home and gameplay.
 * RegisterGameScenes also stands alone, but then leaves the build list, start-up and level scenes
 * unregistered.
 */
#include "app/scenes/SceneList.h"

#include <string>
#include <vector>

#include "app/level/LevelBuilder.h"
#include "app/scenes/GameplayScene.h"
#include "app/scenes/HomeScene.h"
#include "app/scenes/LevelHook.h"
#include "app/scenes/StartupScene.h"
#include "engine/core/SceneManager.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "meta/SkinModels.h"

namespace app::scenes {

void RegisterGameScenes() {
    SkinModels::Register();
    InstallLevelHook();
    engine::SceneManager::RegisterBuilder(SceneNames::Gameplay, BuildGameplayScene);
    engine::SceneManager::RegisterBuilder(SceneNames::Home, BuildHomeScene);
}

void RegisterScenes() {
    engine::SceneManager::SetBuildList(LevelList::BuildList());
    engine::SceneManager::RegisterBuilder(SceneNames::Startup, BuildStartupScene);
    app::level::RegisterLevelScenes();
    RegisterGameScenes();
}

}  // namespace app::scenes
