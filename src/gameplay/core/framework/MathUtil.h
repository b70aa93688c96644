#pragma once
// Angles, signs and random draws shared by the gameplay. The integer and float draws use the
// class's own generator (seeded from the clock on first use, or by Seed for a repeatable run);
// RandomBool uses the engine's.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace Utilities {

class MathUtil {
public:
    // Degrees of the direction from `end` to `start` in the ground plane (x, z).
    static float GetAngle(const glm::vec3& start, const glm::vec3& end);
    static float GetAngle(const glm::vec2& start, const glm::vec2& end);
    // -1 below 0, otherwise +1 (0 included).
    static double Sign(double value);
    // min..max, both included.
    static int RandomSystem(int min, int max);
    // min + (max + 0.0001 - min) * r, r in [0, 1).
    static float RandomSystem(float min, float max);
    static bool RandomBool();
    static void Seed(std::uint64_t seed);

private:
    static std::mt19937_64& Generator();
};

}  // namespace Utilities
