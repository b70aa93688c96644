#pragma once
// The app's build list and the scenes the app itself builds.

namespace app {

// Fixes the build list (Startup, HomeScene, GameplayHideFindSeek, Level1..Level3) and
// registers every scene builder the program links.
void RegisterAppScenes();

}  // namespace app
