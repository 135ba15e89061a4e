/*
 * Builds outlines for rounded rectangles and ellipses and paints them as plain fills, vertical
 * gradients, rings, blurred shadows and masked layers. Outlines are made in the shape's own units,
 * and the transform to pixels is applied when they are filled or measured. A shadow goes through
 * Bounds for its pixel area, a temporary framebuffer for its coverage and BoxBlur for its
 * softness, giving a Mask that can be drawn again at another offset. The contour fills share one
 * static path, so one fill has to finish before the next begins.
 */
#include "Engine/UI/ShapePainter.h"

#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace Engine::UI {

using Rendering::Affine2D;
using Rendering::Framebuffer;
using Rendering::Path;
using Rendering::PixelRect;
using Rendering::Rasterizer;

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// Chords for an arc of this radius and sweep that stay within the tolerance.
int ArcSteps(float radius, float sweep, float tolerance, int most) {
    if (!(radius > tolerance)) return 1;
    // A chord spanning this angle strays from the arc by exactly the tolerance. Radius 16 and
    // tolerance 0.25 give about 0.354 radians, so a quarter circle needs ceil(4.44) = 5 chords.
    float step = 2.0f * std::acos(std::clamp(1.0f - tolerance / radius, -1.0f, 1.0f));
    // A tolerance of zero or less gives a step of 0; returning here also avoids dividing by it.
    if (!(step > 1e-4f)) return most;
    return std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, most);
}

// x / 255 rounded, for 0 <= x <= 255 * 255.
inline int Div255(int x) {
    // Gives the rounded quotient without a division: 127 becomes 0, 128 becomes 1 and 255 * 128
    // becomes 128.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// One path for the fills, kept with its buffers: a frame of UI fills many shapes.
Path& ContourPath(std::span<const Vector2> contour) {
    // The returned reference holds its contour until the next call, which clears it.
    static Path path;
    path.Clear();
    path.AddContour(contour);
    return path;
}

// Three passes of a box filter approach a Gaussian.
void BoxBlur(std::vector<std::uint8_t>& mask, int width, int height, int radius) {
    if (radius <= 0) return;
    // Results wait here until the line is done, because the running sum still has to subtract the
    // unblurred values.
    std::vector<std::uint8_t> line(static_cast<size_t>(std::max(width, height)));
    const int span = 2 * radius + 1;
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            int sum = 0;
            // Pixels beyond the ends count as 0, so coverage fades out at the border of the mask.
            for (int k = -radius; k <= radius; ++k)
                sum += (k >= 0 && k < length) ? at(i, k) : 0;
            for (int k = 0; k < length; ++k) {
                line[static_cast<size_t>(k)] = static_cast<std::uint8_t>((sum + span / 2) / span);
                int add = k + radius + 1, drop = k - radius;
                if (add < length) sum += at(i, add);
                if (drop >= 0) sum -= at(i, drop);
            }
            for (int k = 0; k < length; ++k)
                at(i, k) = line[static_cast<size_t>(k)];
        }
    };
    auto rows = [&](int y, int x) -> std::uint8_t& { return mask[static_cast<size_t>(y) * width + x]; };
    auto columns = [&](int x, int y) -> std::uint8_t& { return mask[static_cast<size_t>(y) * width + x]; };
    // Each round spreads coverage by the radius, three times the radius in all; BlurredMask leaves
    // that much margin.
    for (int round = 0; round < 3; ++round) {
        pass(height, width, rows);
        pass(width, height, columns);
    }
}

} // namespace

std::vector<Vector2> ShapePainter::RoundedRect(const Rect& r, float radius, float tolerance) {
    std::vector<Vector2> out;
    RoundedRect(r, radius, tolerance, out);
    return out;
}

std::vector<Vector2> ShapePainter::Ellipse(const Rect& r, float tolerance) {
    std::vector<Vector2> out;
    Ellipse(r, tolerance, out);
    return out;
}

void ShapePainter::RoundedRect(const Rect& r, float radius, float tolerance, std::vector<Vector2>& out) {
    out.clear();
    // The negated tests also catch NaN sizes; an empty contour tells the fills to draw nothing.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    // Half the shorter side is the most that lets opposite arcs meet without crossing.
    radius = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, 0.5f * std::min(r.width, r.height));
    const Vector2 lo = r.Min(), hi = r.Max();
    if (radius <= 0.0f) {
        out.insert(out.end(), {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}});
        return;
    }
    const int steps = ArcSteps(radius, 0.5f * Pi, tolerance, 32);
    // Counter-clockwise with y up, starting at the lower right, to match the arc angles below;
    // changing the order of either alone would twist the outline.
    const Vector2 centres[4] = {{hi.x - radius, lo.y + radius},
                                {hi.x - radius, hi.y - radius},
                                {lo.x + radius, hi.y - radius},
                                {lo.x + radius, lo.y + radius}};
    out.reserve(static_cast<size_t>(4 * (steps + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        float start = -0.5f * Pi + 0.5f * Pi * static_cast<float>(corner);
        // Both ends of the quarter arc are included, so the straight edges arise between the last
        // point of one corner and the first of the next.
        for (int i = 0; i <= steps; ++i) {
            float a = start + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(steps);
            out.push_back(centres[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
        }
    }
}

void ShapePainter::Ellipse(const Rect& r, float tolerance, std::vector<Vector2>& out) {
    out.clear();
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const Vector2 c = r.Center(), radii(r.width * 0.5f, r.height * 0.5f);
    // The larger radius decides the step count, and at least 8 steps keep a tiny ellipse round.
    const int steps = std::max(8, ArcSteps(std::max(radii.x, radii.y), 2.0f * Pi, tolerance, 256));
    out.reserve(static_cast<size_t>(steps));
    // Stops one step short of the full turn, so the first point is not repeated at the end.
    for (int i = 0; i < steps; ++i) {
        float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y});
    }
}

void ShapePainter::Fill(Rasterizer& target, std::span<const Vector2> contour, Color color,
                        const Affine2D& toPixels) {
    // Fewer than three points enclose no area, and the negated test covers NaN alpha as well as
    // transparent.
    if (contour.size() < 3 || !(color.a > 0.0f)) return;
    target.FillPath(ContourPath(contour), color, toPixels);
}

void ShapePainter::FillGradient(Rasterizer& target, std::span<const Vector2> contour, Color top, Color bottom,
                                const Affine2D& toPixels) {
    if (contour.size() < 3) return;
    float y0 = INFINITY, y1 = -INFINITY;
    for (Vector2 p : contour) {
        // Measured after the transform, so the gradient runs down the screen across the shape's
        // pixel height even when the shape is rotated. The smallest pixel y gets the top colour.
        float y = toPixels.Apply(p).y;
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    target.FillPathVerticalGradient(ContourPath(contour), y0, top, y1, bottom, toPixels);
}

void ShapePainter::FillRing(Rasterizer& target, std::span<const Vector2> outer,
                            std::span<const Vector2> inner, Color color, const Affine2D& toPixels) {
    if (outer.size() < 3 || !(color.a > 0.0f)) return;
    Path& path = ContourPath(outer);
    // Without a usable inner contour, as when an outline is wider than the shape, the whole outer
    // shape is filled.
    if (inner.size() >= 3) {
        static std::vector<Vector2> reversed;
        // The contours built here run the same way round. Reversing the inner one brings the
        // winding inside it to 1 - 1 = 0, a hole, where the same direction would give 2.
        reversed.assign(inner.rbegin(), inner.rend());
        path.AddContour(reversed);
    }
    target.FillPath(path, color, toPixels);
}

PixelRect ShapePainter::Bounds(std::span<const Vector2> points, const Affine2D& toPixels, float margin,
                               PixelRect clip) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector2 p : points) {
        Vector2 q = toPixels.Apply(p);
        // A point that is not finite is left out, so one bad point does not spoil the bounds of
        // the others.
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // Still true of the starting infinities when no finite point was found.
    if (!(x1 >= x0) || !(y1 >= y0)) return {};
    // Held to the clip first, so huge shapes cannot overflow the conversion to int.
    auto hold = [](float v, int lo, int hi) {
        return std::clamp(v, static_cast<float>(lo), static_cast<float>(hi));
    };
    // Rounds outwards so partly covered pixels are included: 10.2 to 20.6 with margin 2 becomes 8
    // to 23.
    int ix0 = static_cast<int>(std::floor(hold(x0 - margin, clip.x, clip.Right())));
    int iy0 = static_cast<int>(std::floor(hold(y0 - margin, clip.y, clip.Bottom())));
    int ix1 = static_cast<int>(std::ceil(hold(x1 + margin, clip.x, clip.Right())));
    int iy1 = static_cast<int>(std::ceil(hold(y1 + margin, clip.y, clip.Bottom())));
    return PixelRect::Intersect({ix0, iy0, ix1 - ix0, iy1 - iy0}, clip);
}

ShapePainter::Mask ShapePainter::BlurredMask(const Path& shape, const Affine2D& toPixels, float blurPixels,
                                             const Path* hidden, const Affine2D& hiddenToPixels) {
    Mask mask;
    if (shape.IsEmpty()) return mask;
    blurPixels = std::clamp(std::isfinite(blurPixels) ? blurPixels : 0.0f, 0.0f, 128.0f);
    // The blur is shared among the three box passes: 10 pixels give radius 3, and the margin below
    // is then 3 * 3 + 2 = 11 pixels.
    const int radius = blurPixels < 0.5f ? 0 : std::max(1, static_cast<int>(std::lround(blurPixels / 3.0f)));
    constexpr int Limit = 4096;
    PixelRect area = Bounds(shape.Points(), toPixels, static_cast<float>(3 * radius + 2),
                            {-Limit, -Limit, 2 * Limit, 2 * Limit});
    // An area that fills the limit from side to side may have been cut off, so it yields an empty
    // mask and no shadow. This also bounds the memory used.
    if (area.IsEmpty() || area.width >= 2 * Limit || area.height >= 2 * Limit) return mask;
    Framebuffer layer(area.width, area.height);
    {
        Rasterizer raster(layer);
        // Moves the corner of the area to pixel (0, 0) of the layer; mask.x and mask.y keep the
        // position for drawing.
        const Affine2D shift =
            Affine2D::Translation({-static_cast<float>(area.x), -static_cast<float>(area.y)});
        raster.FillPath(shape, Color::White(), shift * toPixels);
    }
    mask.x = area.x;
    mask.y = area.y;
    mask.width = area.width;
    mask.height = area.height;
    mask.coverage.resize(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = layer.Row(y);
        for (int x = 0; x < area.width; ++x)
            mask.coverage[static_cast<size_t>(y) * area.width + x] = row[x * 4 + 3];
    }
    BoxBlur(mask.coverage, area.width, area.height, radius);
    // Cut out after the blur, which would otherwise spread shadow back into the hidden part.
    if (hidden && !hidden->IsEmpty()) {
        layer.Clear(Color::Clear());
        Rasterizer raster(layer);
        const Affine2D shift =
            Affine2D::Translation({-static_cast<float>(area.x), -static_cast<float>(area.y)});
        raster.FillPath(*hidden, Color::White(), shift * hiddenToPixels);
        for (int y = 0; y < area.height; ++y) {
            const std::uint8_t* row = layer.Row(y);
            for (int x = 0; x < area.width; ++x)
                if (row[x * 4 + 3] == 255) mask.coverage[static_cast<size_t>(y) * area.width + x] = 0;
        }
    }
    return mask;
}

void ShapePainter::FillMask(Rasterizer& target, const Mask& mask, int offsetX, int offsetY, Color color) {
    if (mask.coverage.empty() || !(color.a > 0.0f)) return;
    // Offsets are whole pixels, so a kept mask can be moved without blurring it again.
    target.FillMask(mask.x + offsetX, mask.y + offsetY, mask.width, mask.height, mask.coverage.data(),
                    mask.width, color);
}

void ShapePainter::SoftShadow(Rasterizer& target, const Path& shape, Color color, const Affine2D& toPixels,
                              float blurPixels) {
    // Tested before the mask is made, since the blur is the costly part.
    if (!(color.a > 0.0f)) return;
    FillMask(target, BlurredMask(shape, toPixels, blurPixels), 0, 0, color);
}

void ShapePainter::DrawMasked(Rasterizer& target, PixelRect area, const Draw& draw, const Draw& mask) {
    // The pixels below are written straight into the framebuffer, past the rasterizer, so the clip
    // has to be applied here.
    area = PixelRect::Intersect(area, target.ClipRect());
    if (area.IsEmpty()) return;
    const Affine2D shift = Affine2D::Translation({-static_cast<float>(area.x), -static_cast<float>(area.y)});
    Framebuffer layer(area.width, area.height), cover(area.width, area.height);
    {
        Rasterizer raster(layer);
        // Both callbacks draw in layer coordinates and have to apply the shift they are given
        // after their own transform to pixels.
        draw(raster, shift);
        Rasterizer coverRaster(cover);
        mask(coverRaster, shift);
    }
    Framebuffer& dst = target.Target();
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* src = layer.Row(y);
        const std::uint8_t* m = cover.Row(y);
        std::uint8_t* out = dst.Row(area.y + y) + static_cast<size_t>(area.x) * 4;
        for (int x = 0; x < area.width; ++x, src += 4, m += 4, out += 4) {
            // Straight-alpha source-over of the masked layer pixel.
            const int a = Div255(src[3] * m[3]);
            if (a == 0) continue;
            // Over an opaque pixel the result stays opaque, so a plain mix is enough and alpha
            // need not be written.
            if (out[3] == 255) {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(Div255(src[c] * a + out[c] * (255 - a)));
                continue;
            }
            // The share of the old pixel that still shows. With a = 128 over alpha 128, keep is 64
            // and outA 192, so a source channel of 255 over 0 becomes 170. As a is at least 1
            // here, the division by outA is never by zero.
            const int keep = Div255(out[3] * (255 - a));
            const int outA = a + keep;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((src[c] * a + out[c] * keep + outA / 2) / outA);
            out[3] = static_cast<std::uint8_t>(outA);
        }
    }
}

} // namespace Engine::UI
