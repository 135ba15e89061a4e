/*
 * Computes the centred rectangle that shows content undistorted in a window, and maps window
 * points back through it to content pixels.
 */
#include "Engine/Platform/Letterbox.h"

#include <cmath>

namespace Engine::Platform {

Rendering::PixelRect Letterbox::Fit(int windowWidth, int windowHeight, int contentWidth, int contentHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) return {};
    // Compare aspects in 64 bits: window * content products overflow int for large sizes.
    long long wide = static_cast<long long>(windowWidth) * contentHeight;
    // Cross-multiplying compares the two aspects without dividing. A 1000x1000 window with
    // 500x1000 content gives wide = 1000000 and tall = 500000, so the height is filled, w becomes
    // 500 and x becomes 250.
    long long tall = static_cast<long long>(windowHeight) * contentWidth;
    int w = windowWidth, h = windowHeight;
    if (wide > tall)
        w = static_cast<int>(std::lround(static_cast<double>(windowHeight) * contentWidth / contentHeight));
    else
        h = static_cast<int>(std::lround(static_cast<double>(windowWidth) * contentHeight / contentWidth));
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

Vector2 Letterbox::WindowToContent(Vector2 windowPoint, Rendering::PixelRect viewport, int contentWidth,
                                   int contentHeight) {
    // An empty viewport would mean dividing by zero. Points over a bar are not clamped: with x =
    // 250 and equal widths of 500, window x 0 maps to -250.
    if (viewport.IsEmpty()) return windowPoint;
    return {(windowPoint.x - static_cast<float>(viewport.x)) * static_cast<float>(contentWidth) /
                static_cast<float>(viewport.width),
            (windowPoint.y - static_cast<float>(viewport.y)) * static_cast<float>(contentHeight) /
                static_cast<float>(viewport.height)};
}

} // namespace Engine::Platform
