// The level list read from a level folder: numbering from 1 without gaps, other files ignored.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/core/framework/LevelList.h"

namespace fs = std::filesystem;

TEST(LevelList, TheFolderGivesTheLevelsAndAGapNamesTheFile) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> names;
        std::string error;  // a part of the message, empty when there is none
    };
    const std::vector<Case> cases = {
        {{"Level1.json", "Level2.json", "Level3.json", "README.md"}, {"Level1", "Level2", "Level3"}, ""},
        {{"Level1.json", "Level10.json", "Level2.json", "Level3.json", "Level4.json", "Level5.json", "Level6.json",
          "Level7.json", "Level8.json", "Level9.json"},
         {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8", "Level9", "Level10"},
         ""},
        {{"Level1.json", "Level2.json", "Level4.json"}, {"Level1", "Level2"}, "Level4.json has no Level3.json before it"},
        {{"Level2.json"}, {}, "Level2.json has no Level1.json before it"},
        {{"Level1.json", "Level01.json", "Level-2.json", "Levelx.json", "Level3.json.bak", "level2.json"}, {"Level1"}, ""},
    };
    const fs::path root = fs::temp_directory_path() / ("level-list-" + std::to_string(::getpid()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path dir = root / std::to_string(i);
        fs::create_directories(dir);
        for (const std::string& f : cases[i].files) std::ofstream(dir / f) << "{}";
        const LevelList::Found found = LevelList::Scan(dir.string());
        EXPECT_EQ(found.names, cases[i].names) << "case " << i;
        if (cases[i].error.empty()) EXPECT_EQ(found.error, "") << "case " << i;
        else EXPECT_NE(found.error.find(cases[i].error), std::string::npos) << "case " << i << ": " << found.error;
    }
    fs::remove_all(root);
    EXPECT_NE(LevelList::Scan((root / "none").string()).error, "") << "a folder that cannot be read";
}

TEST(LevelList, TheShippedLevelsAreTheBuildListsLevels) {
    ASSERT_GE(LevelList::Count(), 3);
    EXPECT_EQ(LevelList::Names().front(), "Level1");
    EXPECT_EQ(LevelList::Name(LevelList::Count()), LevelList::Names().back());
    const std::vector<std::string> build = LevelList::BuildList();
    ASSERT_EQ(build.size(), 3u + LevelList::Names().size());
    EXPECT_EQ(build[3], "Level1");
    EXPECT_EQ(build.back(), LevelList::Names().back());
}
