#pragma once

#include <algorithm>

namespace Engine::Rendering {

// A rectangle of whole pixels: columns [x, x + width), rows [y, y + height).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const {
        return px >= x && py >= y && px < Right() && py < Bottom();
    }

    // Empty rectangles stay empty (width or height 0).
    static constexpr PixelRect Intersect(PixelRect a, PixelRect b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
        return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }

    constexpr bool operator==(const PixelRect&) const = default;
};

} // namespace Engine::Rendering
