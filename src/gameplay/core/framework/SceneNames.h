#pragma once
// Every scene of the game by name, and the build list in build order. Code that loads or
// registers a scene names it from here.

#include <array>
#include <string_view>

namespace SceneNames {

inline constexpr const char* Startup = "Startup";
inline constexpr const char* Home = "HomeScene";
inline constexpr const char* Gameplay = "GameplayHideFindSeek";
// The level scenes are this prefix followed by the level number from 1.
inline constexpr const char* LevelPrefix = "Level";
inline constexpr std::array<const char*, 3> Levels = {"Level1", "Level2", "Level3"};
// The renderer and UI demo ("--demo ui"); not in the build list.
inline constexpr const char* UiDemo = "UiDemo";
// One level played by the AI alone ("--demo hunt"); not in the build list.
inline constexpr const char* HuntDemo = "HuntDemo";

inline constexpr std::array<const char*, 6> BuildList = {Startup,   Home,      Gameplay,
                                                         Levels[0], Levels[1], Levels[2]};

}  // namespace SceneNames
