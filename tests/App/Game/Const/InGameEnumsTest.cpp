/*
 * Checks that the causes of death combine and test as single bits, None included.
 */
#include "App/Game/Const/InGameEnums.h"

#include <gtest/gtest.h>

using namespace App::Game::Const;

TEST(InGameEnumsTest, DeadTypesCombineAsBits) {
    const kDeadType burntAndCut = kDeadType::Explosion | kDeadType::Blood;
    // 12 is 8 + 4, so this pins the numeric values as well as the operators.
    EXPECT_EQ(static_cast<int>(burntAndCut), 12);
    EXPECT_TRUE(HasFlag(burntAndCut, kDeadType::Explosion));
    EXPECT_TRUE(HasFlag(burntAndCut, kDeadType::Blood));
    EXPECT_FALSE(HasFlag(burntAndCut, kDeadType::Clash));
    EXPECT_FALSE(HasFlag(burntAndCut, kDeadType::None)) << "None is a bit of its own";
    EXPECT_TRUE(HasFlag(kDeadType::None | kDeadType::Drown, kDeadType::None));
    EXPECT_EQ(burntAndCut & kDeadType::Blood, kDeadType::Blood);
}
