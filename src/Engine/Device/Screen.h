#pragma once

namespace Engine {

// The size of the game's screen in pixels, as the platform reports it. Starts at the design
// resolution, portrait.
class Screen {
public:
    static int Width();
    static int Height();
    static bool FullScreen();
    // Non-positive sizes are refused with an error line.
    static void SetResolution(int width, int height, bool fullScreen = false);

    static float Dpi();
    static void SetDpi(float dpi);

    static constexpr int DefaultWidth = 750;
    static constexpr int DefaultHeight = 1334;
    static constexpr float DefaultDpi = 326.0f;
};

} // namespace Engine
