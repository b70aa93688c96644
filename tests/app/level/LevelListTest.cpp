// The level list read from a level folder: numbering from 1 without gaps, other files ignored.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <vector>

#include "gameplay/core/framework/LevelList.h"

namespace fs = std::filesystem;

// Each case gets its own numbered folder, filled with the listed files and then scanned. The names
// must match exactly and in order, while the error is only searched for the expected part, so the
// rest of the message may change freely.
TEST(LevelList, TheFolderGivesTheLevelsAndAGapNamesTheFile) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> names;
        std::string error;  // a part of the message, empty when there is none
    };
    // The second case pins numeric order: sorted as text, Level10 would come before Level2. At a
    // gap the names stop at the last level in sequence, so 1, 2, 4 gives two names and an error.
    // The last case holds near misses such as Level01.json and Level3.json.bak; they neither
    // become levels nor count as a gap.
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
        // The temporary stream closes at the end of the statement, so each file is on disk before
        // the scan.
        for (const std::string& f : cases[i].files) std::ofstream(dir / f) << "{}";
        const LevelList::Found found = LevelList::Scan(dir.string());
        EXPECT_EQ(found.names, cases[i].names) << "case " << i;
        if (cases[i].error.empty()) EXPECT_EQ(found.error, "") << "case " << i;
        else EXPECT_NE(found.error.find(cases[i].error), std::string::npos) << "case " << i << ": " << found.error;
    }
    fs::remove_all(root);
    // The root has just been removed, so this path cannot exist. The test asks only for some
    // error, not for its wording.
    EXPECT_NE(LevelList::Scan((root / "none").string()).error, "") << "a folder that cannot be read";
}

// The build list holds three entries ahead of the levels, hence the 3u and the index 3. Name
// counts from 1, so Name(Count()) has to be the last of Names.
TEST(LevelList, TheShippedLevelsAreTheBuildListsLevels) {
    ASSERT_GE(LevelList::Count(), 3);
    EXPECT_EQ(LevelList::Names().front(), "Level1");
    EXPECT_EQ(LevelList::Name(LevelList::Count()), LevelList::Names().back());
    const std::vector<std::string> build = LevelList::BuildList();
    // This has to be an ASSERT: with a shorter list, build[3] would read past the end.
    ASSERT_EQ(build.size(), 3u + LevelList::Names().size());
    EXPECT_EQ(build[3], "Level1");
    EXPECT_EQ(build.back(), LevelList::Names().back());
}

namespace {

// The exit code of one run, with its stdout and stderr together in one string.
struct ProgramRun {
    int status;
    std::string output;
};

// The program over a copy of the assets whose level folder and config this test writes.
ProgramRun CheckLevelsWith(const fs::path& assets) {
    const fs::path out = assets / "out.txt";
    // The shell expands the caller's own ASAN_OPTIONS and the leak setting is added behind it.
    // Stdout is redirected first and stderr joined to it, so both land in out.txt, which lies
    // outside the level folder.
    const std::string cmd = "HS_ASSETS_DIR=" + assets.string() + " ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
                            HS_BINARY_DIR + "/src/app/hideandseek --check-levels >" + out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    // std::system returns a wait status rather than the exit code; WEXITSTATUS extracts the code
    // that the tests compare with 0 and 2.
    return {WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {})};
}

}  // namespace

// The three runs share one folder and each builds on the files the one before left, so their order
// matters.
TEST(LevelList, TheProgramRegistersTheLevelsFoundAndRefusesAGapOrATooLongCycle) {
    const fs::path assets = fs::temp_directory_path() / ("level-list-assets-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since fs::copy throws
    // when the target file exists.
    fs::remove_all(assets);
    fs::create_directories(assets / "levels");
    fs::create_directories(assets / "resources");
    fs::copy(HS_SOURCE_DIR "/assets/settings.json", assets / "settings.json");
    // The skin catalogue: without it the program refuses to start before it looks at levels.
    fs::copy(HS_SOURCE_DIR "/assets/resources/SkinData.json", assets / "resources" / "SkinData.json");
    for (int n : {1, 2, 3}) fs::copy(HS_SOURCE_DIR "/assets/levels/Level" + std::to_string(n) + ".json", assets / "levels");
    // A fourth level from a copy of the first: it is listed and checked like the others.
    fs::copy(assets / "levels" / "Level1.json", assets / "levels" / "Level4.json");
    std::ofstream(assets / "resources" / "config.json") << R"({"ParamsMap":{"TotalLevel":4}})";
    ProgramRun run = CheckLevelsWith(assets);
    EXPECT_EQ(run.status, 0) << run.output;
    // The leading newline ties the match to the start of an output line.
    EXPECT_NE(run.output.find("\nLevel4: ok, "), std::string::npos) << run.output;

    // Five levels asked for against four present: the files are unchanged, so only the config can
    // cause this refusal.
    std::ofstream(assets / "resources" / "config.json", std::ios::trunc) << R"({"ParamsMap":{"TotalLevel":5}})";
    run = CheckLevelsWith(assets);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("TotalLevel is 5, but only 4 levels were found"), std::string::npos) << run.output;

    // Without the config, the gap is the only fault left. Renaming 3 to 6 leaves 1, 2, 4 and 6,
    // and the message names Level4, the first file after the gap.
    fs::remove(assets / "resources" / "config.json");
    fs::rename(assets / "levels" / "Level3.json", assets / "levels" / "Level6.json");
    run = CheckLevelsWith(assets);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("Level4.json has no Level3.json before it"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Level1: ok"), std::string::npos) << "refused before anything is checked";
    fs::remove_all(assets);
}
