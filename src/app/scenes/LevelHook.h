#pragma once
// What the game adds to every level built from a level file: the LevelView on its root, and on
// each character a UnitView with a name label over its head.

namespace app::scenes {

void InstallLevelHook();

}  // namespace app::scenes
