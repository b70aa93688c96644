#pragma once
// Every scene of the game by name. Code that loads or
// registers a scene names it from here.

#include <string_view>

namespace SceneNames {

inline constexpr const char* Startup = "Startup";
inline constexpr const char* Home = "HomeScene";
inline constexpr const char* Gameplay = "GameplayHideFindSeek";
// The level scenes are this prefix followed by the level number from 1; LevelList.h has the
// levels found and the build list.
inline constexpr const char* LevelPrefix = "Level";
// The renderer and UI demo ("--demo ui"); not in the build list.
inline constexpr const char* UiDemo = "UiDemo";
// One level played by the AI alone ("--demo hunt"); not in the build list.
inline constexpr const char* HuntDemo = "HuntDemo";

}  // namespace SceneNames
