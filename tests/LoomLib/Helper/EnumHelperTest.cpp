/*
 * Checks the enum helper on a small enum whose declared values have a gap and whose table is out
 * of order, so that counting by value, by position and by run give different answers.
 */
#include "LoomLib/Helper/EnumHelper.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace {
enum class kSample { A = 0, B = 1, C = 2, E = 4 };
}
template <> struct Engine::EnumTraits<kSample> {
    // E stands first although its value is the highest, which exposes code that relies on table
    // order.
    static constexpr std::array<EnumEntry, 4> Entries{{{4, "E"}, {0, "A"}, {1, "B"}, {2, "C"}}};
};

using Helper = LoomLib::Helper::EnumHelper<kSample>;

TEST(EnumHelperTest, DeclaredValuesAndRuns) {
    EXPECT_EQ(Helper::GetLength(), 4);
    EXPECT_TRUE(Helper::Exist(4));
    EXPECT_FALSE(Helper::Exist(3));
    // Cast does not check its argument: 3 is undeclared and still passes through.
    EXPECT_EQ(Helper::Cast(3), static_cast<kSample>(3));
    EXPECT_EQ(Helper::GetList(1), (std::vector<kSample>{kSample::B, kSample::C})) << "stops at the first gap";
    EXPECT_EQ(Helper::GetList(0), (std::vector<kSample>{kSample::A, kSample::B, kSample::C}));
    EXPECT_TRUE(Helper::GetList(3).empty());
}

TEST(EnumHelperTest, RandomLeavesOutTheLowestValues) {
    auto draws = [](int start) {
        std::set<kSample> seen;
        // With at most four values, 300 draws make it practically certain that each possible one
        // turns up.
        for (int i = 0; i < 300; ++i)
            seen.insert(Helper::Random(start));
        return seen;
    };
    EXPECT_EQ(draws(0), (std::set<kSample>{kSample::A, kSample::B, kSample::C, kSample::E}));
    EXPECT_EQ(draws(-3), draws(0));
    EXPECT_EQ(draws(1), (std::set<kSample>{kSample::B, kSample::C, kSample::E}))
        << "by value, not declaration order";
    EXPECT_EQ(draws(2), (std::set<kSample>{kSample::C, kSample::E}));

    Tests::LogCapture errors;
    // The argument is how many of the lowest values to leave out, not a minimum value: 4 leaves
    // nothing to draw, although E is 4.
    EXPECT_EQ(Helper::Random(4), kSample::A);
    EXPECT_EQ(errors.Lines().size(), 1u);
}
