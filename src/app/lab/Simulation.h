#pragma once
// The balance lab: plays many whole games of the real program (the autoplay bot as the player,
// headless on the virtual clock) in J child processes of this same binary, and writes the balance
// report. A worker (--lab-worker --lab-queue) plays one game after another, each on an engine of
// its own, as the lab hands them out on its standard input; it prints each game's record as a
// "lab {json}" line and "lab-next" at each game's end on its standard output. A game played so
// is the game a process of its own plays (--lab-worker alone).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app::lab {

struct SimulationOptions {
    int games = 0;                    // per mode and level
    std::vector<std::string> modes;   // "hide", "seek", "still" (hide games by a player who never moves)
    std::vector<int> levels;          // 1-based
    int jobs = 1;
    std::uint64_t seed = 0;
    std::string out;                  // the report's folder
    std::string program;              // the binary to run as a worker
    std::string settingsFile;         // passed on to the workers
    std::string bot;                  // the bot's skill, passed on to the workers and named in the rows (empty: expert, unnamed)
    std::string levelFile;            // a level file played as level 1 instead of the game's (empty: the game's)
    bool progress = true;             // the progress bar on stderr
    // Called instead of the bar after every game (games done, games of the run), when set.
    std::function<void(std::size_t, std::size_t)> onProgress;
    bool table = true;                // the table and the speed figures on stdout
    bool pictures = true;             // balance-LevelN-<mode>.png per row (needs a display)
    // With shards above 1, only the games whose number % shards is shard - 1 are played, and
    // their records go to shard-K-of-N.json in the folder (no report): MergeShards makes it.
    int shard = 1;
    int shards = 1;
};

// The file a shard writes into its folder.
std::string ShardFileName(int shard, int shards);

// The seed of game `index` of a run seeded with `seed` (splitmix64): neighbouring games get
// unrelated streams, and a game's seed does not depend on how many games the run has.
std::uint64_t SeedOf(std::uint64_t seed, std::uint64_t index);

// Runs the games and writes the table to stdout and balance.json/.csv to the folder. Returns
// the exit code: 0, or 1 when a game gave no result or the report could not be written.
int RunSimulation(const SimulationOptions& options);

// Reads the shard files in `dirs` (shards of one run: the same seed, games, modes and levels,
// each slice once) and writes the report into options.out as the whole run would have, its
// pictures too. Returns 0, 1 when games are missing or failed in a shard, 2 when the shards
// do not make up one run.
int MergeShards(const std::vector<std::string>& dirs, const SimulationOptions& options);

}  // namespace app::lab
