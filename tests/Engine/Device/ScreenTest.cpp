/*
 * Checks Screen's starting values, and that bad sizes and densities log an error and leave the
 * last good values in place.
 */
#include "Engine/Device/Screen.h"

#include "Engine/Core/Debug.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

TEST(Screen, StartsAtTheDesignResolutionAndRefusesNonsense) {
    EXPECT_EQ(Screen::Width(), 750);
    EXPECT_EQ(Screen::Height(), 1334);
    EXPECT_EQ(Screen::Dpi(), 326.0f);
    EXPECT_FALSE(Screen::FullScreen());

    int errors = 0;
    // The sink holds a reference to the local counter, so the previous sink must be back before
    // the test returns.
    Debug::Sink previous =
        Debug::SetSink([&](LogType type, std::string_view) { errors += type == LogType::Error; });
    Screen::SetResolution(864, 1872, true);
    Screen::SetDpi(401.0f);
    EXPECT_EQ(errors, 0);
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, -1}})
        Screen::SetResolution(w, h);
    Screen::SetDpi(0.0f);
    Screen::SetDpi(std::nanf(""));
    // Two bad sizes, a zero density and a NaN density: 2 + 1 + 1 = 4.
    EXPECT_EQ(errors, 4);
    EXPECT_EQ(Screen::Width(), 864);
    EXPECT_EQ(Screen::Height(), 1872);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(Screen::Dpi(), 401.0f);
    Debug::SetSink(previous);

    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
    Screen::SetDpi(Screen::DefaultDpi);
}
