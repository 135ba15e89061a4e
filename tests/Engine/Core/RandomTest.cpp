/*
 * Checks that a seed fixes the sequence of Random, and that integer ranges exclude their maximum
 * while float ranges may reach it.
 */
#include "Engine/Core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Engine::Random;

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
    auto run = [] {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(Random::Range(0, 1000));
        return out;
    };
    Random::InitState(42);
    auto first = run();
    Random::InitState(42);
    EXPECT_EQ(run(), first);

    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    // Range(-2, 3) can give -2, -1, 0, 1 and 2, and 500 draws from the fixed seed must hit each of
    // them.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(7, 7), 7) << "an empty range gives its minimum";
    EXPECT_EQ(Random::Range(7, 3), 7);
}
