#pragma once
// The engine's random generator, seedable (--seed) so a run can be replayed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed) { Gen().seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Gen());
    }
    // Float in [min, max].
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Gen());
    }
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Gen() {
        static std::mt19937_64 gen{0x5eedULL};
        return gen;
    }
};

}  // namespace engine
