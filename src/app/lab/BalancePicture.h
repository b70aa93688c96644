#pragma once
// The picture of one row of the balance report: the level seen from above (the level viewer's
// rendering, in a hidden window) with a heat map of where hiders were caught (one hue, lighter
// to darker), a ring where hiders stood still hiding, and a legend with the row's figures.

#include <string>

namespace app::lab {

// The picture's file name for a row: "balance-Level2-hide.png".
std::string PictureName(int level, const std::string& mode);

// Draws row `row` of the report `reportFile` into `png`. Returns 0, 1 when the report or the
// level cannot be read or the picture cannot be written, 2 without a display.
// `levelFile`, when given, is the level the row was played on (the lab's --level-file).
int DrawBalancePicture(const std::string& reportFile, int row, const std::string& png, const std::string& levelFile = "");

}  // namespace app::lab
