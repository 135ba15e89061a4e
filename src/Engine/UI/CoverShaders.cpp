/*
 * Paints a cover over a rectangle, either as a plain fade or as a soft diagonal wipe. Draw checks
 * the target and the rectangle, clamps the threshold, combines the colours and then picks the
 * look. The fade fills one shape with reduced alpha; the wipe works out a coverage byte per pixel
 * in the caller's scratch buffer and has the rasterizer fill through that mask. Both helpers rely
 * on Draw's checks, and the wipe divides by the rectangle's width and height.
 */
#include "Engine/UI/CoverShaders.h"

#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/UI/DrawContext.h"
#include "Engine/UI/Rect.h"
#include "Engine/UI/ShapePainter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {

namespace {
// Non-finite input counts as 0, so a bad threshold leaves the rectangle uncovered.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void DrawBlack(float threshold, Color color, const DrawContext& context, const Rect& rect) {
    if (!(threshold > 0.0f)) return;
    // The threshold scales the colour's own alpha: alpha 0.8 at threshold 0.5 draws at 0.4 before
    // the context fades it further.
    const Color c = context.Apply(color.WithAlpha(color.a * threshold));
    if (!(c.a > 0.0f)) return;
    ShapePainter::Fill(*context.raster, ShapePainter::RoundedRect(rect, 0.0f, 1.0f), c, context.toPixels);
}

// The soft edge's smoothstep in bytes, by coverage in 1/1024 steps.
const std::array<std::uint8_t, 1025>& SmoothBytes() {
    // The 1025th entry gives coverage 1 its own slot. Coverage 0.5 is entry 512, where the ease
    // gives 127.5, stored as 128.
    static const std::array<std::uint8_t, 1025> table = [] {
        std::array<std::uint8_t, 1025> t{};
        for (int i = 0; i <= 1024; ++i) {
            const float k = static_cast<float>(i) / 1024.0f;
            t[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(255.0f * k * k * (3.0f - 2.0f * k)));
        }
        return t;
    }();
    return table;
}

// Maps each pixel centre back into the rectangle, as u from the left and v from the top, and sets
// its coverage by how far the edge has passed it.
void DrawSoft(float threshold, float softness, Color color, const DrawContext& context, const Rect& rect,
              std::vector<std::uint8_t>& mask) {
    if (!(threshold > 0.0f)) return;
    const Color c = context.Apply(color);
    if (!(c.a > 0.0f)) return;
    const Rendering::Affine2D& m = context.toPixels;
    const float det = m.Determinant();
    // The matrix is inverted below, which needs a determinant away from zero.
    if (!(std::fabs(det) > 1e-12f)) return;
    const Vector2 corners[4] = {
        rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
    const Rendering::PixelRect area = ShapePainter::Bounds(corners, m, 1.0f, context.raster->ClipRect());
    if (area.IsEmpty()) return;
    // Clears what the last frame left, since the loop skips uncovered pixels without writing them.
    mask.assign(static_cast<size_t>(area.width) * static_cast<size_t>(area.height), 0);
    const float t = Clamp01(threshold);
    const float s =
        std::isfinite(softness) ? std::clamp(softness, 0.01f, 1.0f) : CoverShaders::DefaultSoftness;
    // The edge travels from before the top-left corner (t = 0, nothing covered) to past the far
    // corner (t = 1, everything covered), so both ends are exact. u, v and the coverage before the
    // ease are affine in the pixel, so each pixel steps from the last.
    const float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    // Local y points up while v runs down from the top edge, hence the subtraction here and the
    // minus sign in dv.
    const float top = rect.y + rect.height;
    const float du = ia / rect.width, dv = -ib / rect.height;
    const float dk = -0.5f * (du + dv) / s;
    const auto& smooth = SmoothBytes();
    for (int row = 0; row < area.height; ++row) {
        const float py = static_cast<float>(area.y + row) + 0.5f - m.ty;
        const float px = static_cast<float>(area.x) + 0.5f - m.tx;
        const float lx = ia * px + ic * py, ly = ib * px + id * py;
        float u = (lx - rect.x) / rect.width, v = (top - ly) / rect.height;
        // With s = 0.3 and t = 0.5, the centre (u = v = 0.5) gets (0.65 - 0.5) / 0.3 = 0.5. At t =
        // 1 the far corner gets (1.3 - 1) / 0.3 = 1.
        float k = (t * (1.0f + s) - 0.5f * (u + v)) / s;
        std::uint8_t* out = mask.data() + static_cast<size_t>(row) * static_cast<size_t>(area.width);
        for (int col = 0; col < area.width; ++col, u += du, v += dv, k += dk) {
            // The area is a bounding box, so under rotation it holds pixels outside the rectangle.
            // The steps sit in the loop header, so skipping a pixel keeps u, v and k in line.
            if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f || k <= 0.0f) continue;
            // Here k lies between 0 and 1, so the rounded index never passes 1024, the table's
            // last entry.
            out[col] = k >= 1.0f ? 255 : smooth[static_cast<std::size_t>(k * 1024.0f + 0.5f)];
        }
    }
    context.raster->FillMask(area.x, area.y, area.width, area.height, mask.data(), area.width, c);
}
} // namespace

bool CoverShaders::Knows(std::string_view shader) {
    return shader == Black || shader == Soft;
}

void CoverShaders::Draw(const Material& material, Color tint, const DrawContext& context, const Rect& rect,
                        std::vector<std::uint8_t>& scratch) {
    if (!context.raster || !(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    const float threshold = Clamp01(material.GetFloat("_Threshold", 0.0f));
    const Color color = material.Color() * tint;
    // Any shader name other than Soft draws as the fade; Knows tells a caller beforehand whether a
    // name is one of the two.
    if (material.Shader() == Soft)
        DrawSoft(threshold, material.GetFloat("_Softness", DefaultSoftness), color, context, rect, scratch);
    else
        DrawBlack(threshold, color, context, rect);
}

} // namespace Engine::UI
