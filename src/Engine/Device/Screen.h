#pragma once

#include <cstdint>

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A rectangle of screen pixels, y up from the bottom-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

// The size of the game's screen in pixels, as the platform reports it. Starts at the design
// resolution, portrait. A desktop window reports each new size; Revision() tells those that fit
// themselves to the screen that it changed.
class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    // Non-positive sizes are refused with an error line. A new size also resets the safe area to
    // the whole screen.
    static void SetResolution(int width, int height, bool fullScreen = false);
    // Changes with every accepted SetResolution that changes the size.
    static std::uint64_t Revision();

    // The part of the screen clear of notches and rounded corners; the whole screen unless set.
    static ScreenRect SafeArea();
    // Clamped to the screen.
    static void SetSafeArea(ScreenRect area);

    // Set by the platform; unless set, portrait when the screen is at least as tall as it is wide,
    // else landscape-left.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static void ClearOrientation();

    static float Dpi();
    static void SetDpi(float dpi);

    static constexpr int DefaultWidth = 750;
    static constexpr int DefaultHeight = 1334;
    static constexpr float DefaultDpi = 326.0f;
};

} // namespace Engine
