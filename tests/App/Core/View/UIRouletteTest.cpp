/*
 * Checks the roulette's two calculations without a scene: RateAt finds the rate for a needle
 * position, and RoundRate makes a rate a whole number. Zones are tried in list order with both
 * borders included, and a needle outside them all gets rate 1.
 */
#include "App/Core/View/UIRoulette.h"

#include <gtest/gtest.h>

#include <vector>

using App::Core::View::RouletteRange;
using App::Core::View::UIRoulette;

namespace {

TEST(UIRoulette, TheFirstZoneHoldingTheNeedleGivesTheRate) {
    const std::vector<RouletteRange> bar{
        {-280, -168, 2}, {-168, -56, 3}, {-56, 56, 5}, {56, 168, 3}, {168, 280, 2}};
    // Both zones hold 75, so the earlier one gives 2; only the second holds 120, which gives 3.
    const std::vector<RouletteRange> overlapping{{0, 100, 2}, {50, 150, 3}};
    struct Case {
        const std::vector<RouletteRange>* ranges;
        float x;
        float rate;
    };
    const Case cases[] = {
        {&bar, 0, 5},       {&bar, -280, 2},       {&bar, 280, 2},
        {&bar, -168, 2}, // a shared border belongs to the earlier zone
        {&bar, -167.9f, 3}, {&bar, 56, 5},         {&bar, -280.1f, 1}, // outside every zone
        {&bar, 300, 1},     {&overlapping, 75, 2}, {&overlapping, 120, 3},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(UIRoulette::RateAt(*c.ranges, c.x), c.rate) << "x = " << c.x;
    EXPECT_FLOAT_EQ(UIRoulette::RateAt({}, 0), 1);
}

TEST(UIRoulette, RatesRoundHalfToEven) {
    struct Case {
        float rate;
        int rounded;
    };
    // A half goes to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0.
    const Case cases[] = {{1.0f, 1}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {0.5f, 0}, {4.6f, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(UIRoulette::RoundRate(c.rate), c.rounded) << c.rate;
}

} // namespace
