/*
 * Checks the arithmetic that places a frame inside a window of another shape and turns window
 * points back into frame pixels. Fit gives the centred rectangle, and WindowToContent uses that
 * rectangle to undo its offset and scale.
 */
#include "Engine/Platform/Letterbox.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Platform;
using Engine::Rendering::PixelRect;

TEST(Letterbox, FitsTheFrameKeepingItsAspect) {
    // For 1920x1080 the height limits the scale: 1080 * 750 / 1334 gives a width of 607, and half
    // of the remaining 1313 gives the left bar of 656. Sizes of zero or less give an empty
    // rectangle.
    struct Case {
        int w, h;
        PixelRect expected;
    } cases[] = {
        {750, 1334, {0, 0, 750, 1334}},    // exact
        {375, 667, {0, 0, 375, 667}},      // half size
        {1000, 1334, {125, 0, 750, 1334}}, // wide window: bars left and right
        {750, 2000, {0, 333, 750, 1334}},  // tall window: bars top and bottom
        {1920, 1080, {656, 0, 607, 1080}}, // landscape desktop
        {0, 500, {}},
        {500, -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox::Fit(c.w, c.h, 750, 1334), c.expected) << c.w << "x" << c.h;
    EXPECT_EQ(Letterbox::Fit(100, 100, 0, 10), PixelRect{});
    // No overflow on very large sizes.
    PixelRect big = Letterbox::Fit(1 << 20, 1 << 20, 1 << 20, 1 << 19);
    // Products of these sizes reach 2^40, beyond a 32-bit int.
    EXPECT_EQ(big.width, 1 << 20);
    EXPECT_EQ(big.height, 1 << 19);
}

TEST(Letterbox, MapsWindowPointsToFramePixels) {
    // The scale is 1 and the left bar is 125 wide, so x = 500 maps to 375, and a point at x = 10
    // maps to -115 without being clamped.
    PixelRect viewport = Letterbox::Fit(1000, 1334, 750, 1334);
    EXPECT_EQ(Letterbox::WindowToContent({125, 0}, viewport, 750, 1334), Vector2(0, 0));
    EXPECT_EQ(Letterbox::WindowToContent({500, 667}, viewport, 750, 1334), Vector2(375, 667));
    EXPECT_EQ(Letterbox::WindowToContent({875, 1334}, viewport, 750, 1334), Vector2(750, 1334));
    // Over a bar: outside the frame.
    EXPECT_LT(Letterbox::WindowToContent({10, 10}, viewport, 750, 1334).x, 0.0f);
    PixelRect half = Letterbox::Fit(375, 667, 750, 1334);
    EXPECT_EQ(Letterbox::WindowToContent({100, 200}, half, 750, 1334), Vector2(200, 400));
}
