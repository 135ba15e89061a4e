#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Affine2D.h"
#include "Engine/Rendering/PixelRect.h"
#include "Engine/UI/Rect.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Engine::Rendering {
class Path;
class Rasterizer;
} // namespace Engine::Rendering

namespace Engine::UI {

// The vector shapes of the UI and the effects drawn with them: soft shadows and masked layers
// (the part of an image its fill amount leaves visible). Contours are in local units, y up,
// counter-clockwise, flattened so that no chord strays more than `tolerance` from the curve.
class ShapePainter {
public:
    using Draw = std::function<void(Rendering::Rasterizer& target, const Rendering::Affine2D& shift)>;

    // The corner radius is held to half the shorter side; 0 gives the plain rectangle.
    static std::vector<Vector2> RoundedRect(const Rect& rect, float radius, float tolerance);
    // The ellipse inscribed in the rectangle.
    static std::vector<Vector2> Ellipse(const Rect& rect, float tolerance);
    // The same into `out` (emptied first), for drawing every frame without allocating.
    static void RoundedRect(const Rect& rect, float radius, float tolerance, std::vector<Vector2>& out);
    static void Ellipse(const Rect& rect, float tolerance, std::vector<Vector2>& out);

    static void Fill(Rendering::Rasterizer& target, std::span<const Vector2> contour, Color color,
                     const Rendering::Affine2D& toPixels);
    // From `top` at the contour's highest pixel row to `bottom` at its lowest.
    static void FillGradient(Rendering::Rasterizer& target, std::span<const Vector2> contour, Color top,
                             Color bottom, const Rendering::Affine2D& toPixels);
    // The band between an outer contour and an inner one inside it.
    static void FillRing(Rendering::Rasterizer& target, std::span<const Vector2> outer,
                         std::span<const Vector2> inner, Color color, const Rendering::Affine2D& toPixels);
    // 8-bit coverage with its top-left at pixel (x, y).
    struct Mask {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;
    };
    // The shape under `toPixels` blurred by about `blurPixels`, whole (not clipped to a target), so
    // that it can be drawn again wherever the shape moves by whole pixels. Where `hidden` (under
    // `hiddenToPixels`) covers fully, the mask is left empty: an opaque body drawn over its shadow
    // hides those pixels anyway. Empty for shapes reaching more than 4096 pixels from the origin.
    static Mask BlurredMask(const Rendering::Path& shape, const Rendering::Affine2D& toPixels,
                            float blurPixels, const Rendering::Path* hidden = nullptr,
                            const Rendering::Affine2D& hiddenToPixels = Rendering::Affine2D::Identity());
    // Draws a mask, moved by whole pixels.
    static void FillMask(Rendering::Rasterizer& target, const Mask& mask, int offsetX, int offsetY,
                         Color color);
    // A blurred mask drawn at once.
    static void SoftShadow(Rendering::Rasterizer& target, const Rendering::Path& shape, Color color,
                           const Rendering::Affine2D& toPixels, float blurPixels);

    // Whole pixels covering the points, grown by `margin`, within `clip`.
    static Rendering::PixelRect Bounds(std::span<const Vector2> points, const Rendering::Affine2D& toPixels,
                                       float margin, Rendering::PixelRect clip);
    // Runs `draw` into a transparent layer over `area`, keeps of it only what `mask` covers and
    // blends the rest onto the target. Both get the shift from target pixels to layer pixels.
    static void DrawMasked(Rendering::Rasterizer& target, Rendering::PixelRect area, const Draw& draw,
                           const Draw& mask);
};

} // namespace Engine::UI
