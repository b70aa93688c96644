#pragma once
// The fingerprint of a finished game: every unit's position rounded to 0.001 world units, who is
// caught, the coins picked up and the time left. Two runs of the same game give the same digest;
// a replay is checked against it.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Game {
class LevelView;
}

namespace app::lab {

struct GameState {
    std::vector<glm::vec3> positions;  // the units in the level's order
    std::vector<bool> caught;
    int coins = 0;
    double timeLeft = 0.0;  // seconds
};

std::uint64_t Digest(const GameState& state);
// 16 lower-case hex digits.
std::string DigestHex(std::uint64_t digest);
// The state of the level's units at the end of a game.
GameState StateOf(const Game::LevelView& level, int coins, double timeLeft);

// FNV-1a, 64 bits: the hash the game's files and digests use.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ULL);

}  // namespace app::lab
