#pragma once
// One picture of many levels: each seen from above in a grid, with its number and the novice
// player's two win rates over it (the level pipeline's overview of what it kept).

#include <string>
#include <vector>

namespace app::lab {

struct SheetEntry {
    std::string levelFile;
    int number = 0;                // LevelN
    double hide = 0.0, seek = 0.0; // the player's win rates
};

// Draws the entries into `png`. Returns 0, 1 when a level does not load or the picture cannot
// be written, 2 without a display.
int DrawContactSheet(const std::vector<SheetEntry>& entries, const std::string& png);

}  // namespace app::lab
