#pragma once
// The level scenes, "Level1" … "LevelN", one per file LevelN.json in the level folder
// (assets/levels/). The program reads the folder once at start-up; everything that lists or
// counts levels (the command line, the build list, the level tools, the developer menu) asks
// here. Only names and numbering are checked when the folder is read: a level file that does
// not load is refused when its scene is built.

#include <string>
#include <vector>

namespace LevelList {

struct Found {
    std::vector<std::string> names;  // Level1 … LevelN, in order
    std::string error;               // a gap in the numbering, naming the file; empty when fine
};

// Reads the folder: a LevelN.json without every number below it is an error naming that file
// (the names then stop before the gap).
Found Scan(const std::string& folder);

// The levels of this run. Until Set is called, the level folder of the assets is read on first use.
void Set(std::vector<std::string> names);
const std::vector<std::string>& Names();
int Count();
// "Level<n>", for n from 1.
std::string Name(int n);
// The build list: start-up, home, gameplay, then every level.
std::vector<std::string> BuildList();

}  // namespace LevelList
