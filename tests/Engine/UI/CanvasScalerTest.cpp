/*
 * Checks how CanvasScaler turns a screen size into one scale factor, by calling ComputeScaleFactor
 * directly without a canvas. In the default mode the screen is compared with a 750 x 1334
 * reference, and either the match value or the screen match mode decides between the width and
 * height ratios.
 */
#include "Engine/UI/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::UI;

TEST(CanvasScalerTest, ScaleFactorsBlendWidthAndHeightMatches) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // The blend is geometric: at match 0.5 the ratios 2 and 0.5 of a 1500 x 667 screen cancel out
    // to 1, where an arithmetic mean would give 1.25.
    const Case cases[] = {
        {{750, 1334}, 0.0f, 1.0f},
        {{750, 1334}, 1.0f, 1.0f},
        {{1125, 2436}, 0.0f, 1.5f},
        {{1125, 2436}, 1.0f, 2436.0f / 1334.0f},
        {{1125, 2436}, 0.5f, std::sqrt(1.5f * 2436.0f / 1334.0f)},
        {{1536, 2048}, 0.0f, 2.048f},
        {{1536, 2048}, 1.0f, 2048.0f / 1334.0f},
        {{1500, 667}, 0.5f, 1.0f}, // twice as wide, half as tall
    };
    CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScalerTest, ConstantPixelSizeAndDegenerateScreens) {
    CanvasScaler scaler;
    // A screen without width gives 1 instead of a factor of 0.
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({0, 1334}), 1.0f);
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1125, 2436}), 2.0f);
    // The match value is held to at most 1.
    scaler.SetMatchWidthOrHeight(7.0f);
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 1.0f);
}

TEST(CanvasScalerTest, ExpandKeepsTheWholeReferenceLayoutOnScreen) {
    Engine::UI::CanvasScaler scaler;
    scaler.SetScreenMatchMode(Engine::UI::CanvasScaler::ScreenMatchMode::Expand);
    struct Case {
        Engine::Vector2 screen;
        float factor;
    };
    // Expand takes the smaller ratio: for 1600 x 1000 the width gives 2.13 and the height 0.75,
    // and 0.75 is what lets the full height fit.
    const Case cases[] = {{{750, 1334}, 1.0f},
                          {{1600, 1000}, 1000.0f / 1334.0f},
                          {{1080, 2340}, 1080.0f / 750.0f},
                          {{375, 667}, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-4f)
            << c.screen.x << " x " << c.screen.y;
}
