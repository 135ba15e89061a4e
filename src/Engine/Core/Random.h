#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The game's shared pseudo-random generator. Seeded from the clock when first used; InitState makes a
// run repeatable (tests, headless runs).
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static std::mt19937& Generator();
};

} // namespace Engine
