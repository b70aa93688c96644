/*
 * Computes angles and signs, and draws random numbers from one generator shared by the whole
 * process. Both RandomSystem overloads advance it, so after Seed a run repeats only if the draws
 * come in the same order.
 */
#include "gameplay/core/framework/MathUtil.h"

#include <chrono>
#include <cmath>

#include "engine/core/Random.h"

namespace Utilities {

namespace {
constexpr double kRadToDeg = 57.29578;
}

std::mt19937_64& MathUtil::Generator() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void MathUtil::Seed(std::uint64_t seed) { Generator().seed(seed); }

float MathUtil::GetAngle(const glm::vec3& start, const glm::vec3& end) {
    return static_cast<float>(
        std::atan2(static_cast<double>(start.z - end.z), static_cast<double>(start.x - end.x)) * kRadToDeg);
}

// The vector runs from end to start: start (0, 0) and end (1, 0) give atan2(0, -1), which is 180
// degrees, not 0.
float MathUtil::GetAngle(const glm::vec2& start, const glm::vec2& end) {
    return static_cast<float>(
        std::atan2(static_cast<double>(start.y - end.y), static_cast<double>(start.x - end.x)) * kRadToDeg);
}

double MathUtil::Sign(double value) { return value < 0.0 ? -1.0 : 1.0; }

int MathUtil::RandomSystem(int min, int max) {
    // The distribution requires min <= max; a reversed range returns min without advancing the
    // generator.
    if (max < min) return min;
    std::uniform_int_distribution<int> dist(min, max);
    return dist(Generator());
}

float MathUtil::RandomSystem(float min, float max) {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    const double r = dist(Generator());
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) + 0.0001 - static_cast<double>(min)) * r);
}

bool MathUtil::RandomBool() { return engine::Random::value() > 0.5f; }

}  // namespace Utilities
