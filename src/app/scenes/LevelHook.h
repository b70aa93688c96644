#pragma once
// What the game adds to every level built from a level file: the LevelView on its root, on
// each character the unit (UnitView::Build: view, name label, vision areas, shield), the
// pickups' ad components and the living level's content (LevelObjects.h).

namespace app::scenes {

void InstallLevelHook();

}  // namespace app::scenes
