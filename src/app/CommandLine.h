#pragma once
// The hideandseek command line.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool fast = false;             // virtual clock, unpaced; implies headless
    std::uint64_t frames = 0;      // 0 = until quit
    double seconds = 0.0;          // 0 = until quit
    std::string dataDir;
    std::string settingsFile;
    std::optional<std::uint64_t> seed;
    std::string screenshot;
    int drawEvery = 0;             // --draw-every N: draw only every N-th frame and the one shot (0: all)
    bool autoplay = false;
    std::string bot;               // --bot novice|expert: the autoplay bot's skill (empty: expert, not named)
    std::string mode;              // "hide" or "seek" ("both" with --simulate)
    std::optional<int> level;
    int games = 0;                 // --games N: quit after N games (0 = no limit)
    std::string demo;              // --demo NAME
    std::string viewLevel;         // --view-level NAME
    bool checkLevels = false;
    std::vector<std::string> checkFiles;  // --check-levels FILE...: these files instead of the game's levels
    bool generateLevel = false;    // --generate-level --seed S --out FILE
    std::string levelFile;         // --level-file FILE (with --simulate): the lab plays this file
    int makeLevels = 0;            // --make-levels N --seed S --out DIR: the level pipeline keeps N levels
    int labGames = 100;            // --lab-games G (with --make-levels): games per mode on each candidate
    std::string record;            // --record FILE: the first game's replay
    std::string replay;            // --replay FILE
    int simulate = 0;              // --simulate N: N games per mode and level
    int jobs = 0;                  // --jobs J (0: all cores)
    std::string out;               // --out DIR, the report's folder
    bool allLevels = false;        // --level all (with --simulate)
    int labPicture = -1;           // draws this row of --out's balance.json (a worker of --simulate); with --jobs J every J-th from it
    bool labWorker = false;        // a worker of --simulate: one "lab {json}" line per game
    bool labQueue = false;         // --lab-queue (with --lab-worker): plays the games its standard input lists
    bool still = false;            // --still (with --simulate): also hide games by a player who never moves
    bool labStill = false;         // a worker of --simulate --still
    int shard = 0, shards = 0;     // --shard K/N (with --simulate): the K-th of N slices of the games
    std::vector<std::string> merge;  // --merge DIR...: shard folders to make one report of
    std::vector<std::uint32_t> labSteps;  // --lab-steps: a recording's frame steps (µs) in turn
    bool help = false;
};

// A command line that cannot be used; the message is one line naming the argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

}  // namespace app
