#pragma once
// Command-line tools over the level files: `--check-levels` validates every level and prints
// one line each; `--view-level NAME` shows a level with its navigation mesh and spawns.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace app::level {

// One line for a level that passes ("Level1: 7 rooms, 17 coins, ..."), or its problems.
// Returns 0 when every level passes, 1 otherwise. With `files`, checks those files instead of
// the game's levels.
int CheckLevels(std::FILE* out, const std::vector<std::string>& files = {});

struct ViewOptions {
    std::string level;
    std::string screenshot;   // written after `frames` frames, then the viewer quits
    std::uint64_t frames = 0; // 0: until the window closes
    bool headless = false;
    int drawEvery = 0;        // draw only every N-th frame and the one shot (0: every frame)
};
// Returns the exit code: 0, 1 for a level that does not load, 2 without a window.
int ViewLevel(const ViewOptions& options);

}  // namespace app::level
