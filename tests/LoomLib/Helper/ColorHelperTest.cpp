/*
 * Checks that HTML colour strings are parsed, with optional alpha in the last two digits, and that
 * unreadable ones give white and one log line each.
 */
#include "LoomLib/Helper/ColorHelper.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using Engine::Color;
using LoomLib::Helper::ColorHelper;

TEST(ColorHelperTest, ParsesHtmlColoursAndFallsBackToWhite) {
    EXPECT_EQ(ColorHelper::HexColor("#FF49D2"), Color(1.0f, 0x49 / 255.0f, 0xD2 / 255.0f, 1.0f));
    EXPECT_EQ(ColorHelper::HexColor("#00000080"), Color(0, 0, 0, 0x80 / 255.0f));
    Tests::LogCapture errors;
    EXPECT_EQ(ColorHelper::HexColor("#GG0000"), Color::White());
    EXPECT_EQ(ColorHelper::HexColor(""), Color::White());
    EXPECT_EQ(errors.Lines().size(), 2u);
}
