#pragma once
// Makes a level file from a seed: a house of 5 to 9 rooms on both sides of a hallway through
// the origin, with doorways and swinging doors, furniture and plants to hide behind, rugs,
// puddles in the hallway, coins, the pickups, six spawns and colours from one palette. The
// same seed gives the same text, byte for byte, on every machine: the generator draws from its
// own integer generator and writes numbers rounded to hundredths.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace app::level {

class HouseGenerator {
public:
    // A plan may fail the checks (a coin behind furniture, say); the next sub-seed is tried,
    // up to this many in all.
    static constexpr int kAttempts = 16;

    struct Result {
        std::string text;   // the level file; empty when no sub-seed gave a valid level
        int attempt = 0;    // the sub-seed that was kept (0: the seed's own)
        std::vector<std::string> refused;  // one line per sub-seed refused, with its first problem
    };

    // The level file of `seed`, checked as `--check-levels` checks a file.
    static Result Generate(std::uint64_t seed);
    // The house of one sub-seed, unchecked.
    static std::string Plan(std::uint64_t seed, int attempt);
};

// `--generate-level --seed S --out FILE`: writes the file only when it passes the checks.
// Returns 0, or 1 when no sub-seed gave a valid level or the file cannot be written.
int GenerateLevelFile(std::uint64_t seed, const std::string& out, std::FILE* log);

}  // namespace app::level
