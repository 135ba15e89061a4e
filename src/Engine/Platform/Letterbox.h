#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/PixelRect.h"

namespace Engine::Platform {

// Fitting a fixed-aspect frame into a window of any shape, with bars on the spare sides.
class Letterbox {
public:
    // The largest rectangle of the content's aspect, centred in the window. Empty when either
    // size is not positive.
    static Rendering::PixelRect Fit(int windowWidth, int windowHeight, int contentWidth, int contentHeight);
    // A window point to content pixels, given the viewport Fit returned.
    static Vector2 WindowToContent(Vector2 windowPoint, Rendering::PixelRect viewport, int contentWidth,
                                   int contentHeight);
};

} // namespace Engine::Platform
