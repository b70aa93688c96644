/*
 * Reduces the end state of a game to one 64-bit number. StateOf copies the state out of the level,
 * Digest hashes it value by value as whole numbers, and DigestHex makes the text that is stored
 * and compared. Changing the order or rounding of the hashed values makes earlier digests useless.
 */
#include "app/lab/GameDigest.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace app::lab {

namespace {

std::uint64_t Mix(std::uint64_t hash, std::int64_t value) { return Fnv1a(&value, sizeof value, hash); }

// Thousandths, so that a difference below the rounding never changes the digest.
std::int64_t Milli(double v) { return static_cast<std::int64_t>(std::llround(v * 1000.0)); }

}  // namespace

std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The unit count goes in first, and units are hashed in list order, so swapping two different
// units changes the result.
std::uint64_t Digest(const GameState& s) {
    std::uint64_t h = Mix(0xcbf29ce484222325ULL, static_cast<std::int64_t>(s.positions.size()));
    for (std::size_t i = 0; i < s.positions.size(); ++i) {
        h = Mix(h, Milli(s.positions[i].x));
        h = Mix(h, Milli(s.positions[i].y));
        h = Mix(h, Milli(s.positions[i].z));
        // A unit beyond the end of the caught list counts as free.
        h = Mix(h, i < s.caught.size() && s.caught[i] ? 1 : 0);
    }
    h = Mix(h, s.coins);
    return Mix(h, Milli(s.timeLeft));
}

std::string DigestHex(std::uint64_t digest) {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

GameState StateOf(const Game::LevelView& level, int coins, double timeLeft) {
    GameState s;
    for (const Game::UnitView* unit : level.Units) {
        s.positions.push_back(unit->transform()->position());
        s.caught.push_back(unit->IsCaught());
    }
    s.coins = coins;
    s.timeLeft = timeLeft;
    return s;
}

}  // namespace app::lab
