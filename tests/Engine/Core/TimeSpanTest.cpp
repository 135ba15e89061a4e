/*
 * Checks TimeSpan as a signed count of ticks, 10,000,000 to the second. The tests cover splitting
 * a span into components and totals, rounding in the factories, clamping at the ends of int64_t,
 * and arithmetic with comparison. Components are what is left after the larger units are taken
 * out, while totals express the whole span in one unit.
 */
#include "Engine/Core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

TEST(TimeSpan, ComponentsAndTotals) {
    struct Case {
        // The components carry the sign of the span: -1.5 hours gives -1 hour and -30 minutes, not
        // -2 and 30.
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalMinutes;
    } const cases[] = {
        {TimeSpan::Zero(), 0, 0, 0, 0, 0, 0.0},
        {TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
             TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5),
         1, 2, 3, 4, 5, 1563.0 + 4.005 / 60},
        {TimeSpan::FromHours(-1.5), 0, -1, -30, 0, 0, -90.0},
        {TimeSpan::FromHours(49), 2, 1, 0, 0, 0, 2940.0},
        {TimeSpan::FromMilliseconds(61'001), 0, 0, 1, 1, 1, 61.001 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.Ticks());
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
        // The other totals are derived from the expected minutes, and the tolerance grows with the
        // factor: 1e-7 for seconds, 1e-4 for milliseconds.
        EXPECT_NEAR(c.span.TotalMinutes(), c.totalMinutes, 1e-9);
        EXPECT_NEAR(c.span.TotalSeconds(), c.totalMinutes * 60, 1e-7);
        EXPECT_NEAR(c.span.TotalHours(), c.totalMinutes / 60, 1e-9);
        EXPECT_NEAR(c.span.TotalDays(), c.totalMinutes / 1440, 1e-9);
        EXPECT_NEAR(c.span.TotalMilliseconds(), c.totalMinutes * 60'000, 1e-4);
    }
}

TEST(TimeSpan, FactoriesRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    // 0.00004 ms is 0.4 of a tick and rounds down to 0; 0.00006 ms is 0.6 and rounds up to 1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), 864'000'000'000);
    EXPECT_EQ(TimeSpan::FromTicks(42).Ticks(), 42);
}

TEST(TimeSpan, SaturatesInsteadOfOverflowing) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(TimeSpan::FromDays(1e300).Ticks(), max);
    EXPECT_EQ(TimeSpan::FromDays(-1e300).Ticks(), min);
    // NaN has no nearest tick and no end to clamp to, so it becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ((TimeSpan(max) + TimeSpan(1)).Ticks(), max);
    EXPECT_EQ((TimeSpan(min) - TimeSpan(1)).Ticks(), min);
    // The minimum has no positive counterpart in int64_t, so negating it gives the maximum, one
    // tick short of its magnitude.
    EXPECT_EQ((-TimeSpan(min)).Ticks(), max);
}

TEST(TimeSpan, ArithmeticAndOrder) {
    TimeSpan a = TimeSpan::FromMinutes(90);
    TimeSpan b = TimeSpan::FromHours(1);
    EXPECT_EQ(a - b, TimeSpan::FromMinutes(30));
    EXPECT_EQ(a + b, TimeSpan::FromMinutes(150));
    EXPECT_EQ(-b, TimeSpan::FromHours(-1));
    EXPECT_LT(b, a);
    EXPECT_GT(a, -a);
    TimeSpan c = a;
    c -= b;
    c += TimeSpan::FromSeconds(1);
    // 90 minutes less 60 leaves 1800 seconds, and the added second makes 1801.
    EXPECT_EQ(c, TimeSpan::FromSeconds(1801));
}
