#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Rendering/Affine2D.h"

#include <cmath>

namespace Engine::Rendering {
class FontCache;
class Rasterizer;
} // namespace Engine::Rendering

namespace Engine::UI {

// What a graphic draws with: the target, the fonts, where its local space lands in the
// framebuffer, and the colour changes its ancestors ask for (group alpha, button tint and grey).
struct DrawContext {
    Rendering::Rasterizer* raster = nullptr;
    Rendering::FontCache* fonts = nullptr;
    // Local UI units (y up, the pivot at the origin) to framebuffer pixels (y down).
    Rendering::Affine2D toPixels;
    float alpha = 1.0f;
    Color tint = Color::White();
    float grey = 0.0f; // 0 keeps colours, 1 turns them to their grey

    // A colour as it should appear: greyed, tinted and faded.
    Color Apply(Color c) const {
        float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        Color g(c.r + (lum - c.r) * grey, c.g + (lum - c.g) * grey, c.b + (lum - c.b) * grey, c.a);
        return {g.r * tint.r, g.g * tint.g, g.b * tint.b, g.a * tint.a * alpha};
    }
    // Pixels per local unit (the mean of the two axes).
    float PixelScale() const { return std::sqrt(std::fabs(toPixels.Determinant())); }
};

} // namespace Engine::UI
