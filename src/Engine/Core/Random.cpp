/*
 * Serves all random numbers from one generator, so a reseed affects every later draw.
 */
#include "Engine/Core/Random.h"

#include <chrono>

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, so Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // A float holds every integer up to 2^24 exactly, so t can be both 0 and 1.
    float t = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(Generator()) / float(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

} // namespace Engine
