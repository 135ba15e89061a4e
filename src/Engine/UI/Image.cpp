/*
 * Draws a UI element as a simple shape or as a sprite's layers, with shadow, gradient, outline and
 * partial fill. Draw takes one of three routes: a known cover shader paints the whole rectangle, a
 * full fill goes straight to DrawBody, and a partial fill runs DrawBody into a layer that is then
 * masked by the fill region. DrawBody and DrawSprite lay down the shadow first, then the fill,
 * then the outline. Shapes are built as contours in local or sprite units and turned into pixels
 * only when filled. The blurred shadow is kept per image, while the contour buffers are shared by
 * all images.
 */
#include "Engine/UI/Image.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/UI/CoverShaders.h"
#include "Engine/UI/DrawContext.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ShapePainter.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::UI {

using Rendering::Affine2D;
using Rendering::Path;
using Rendering::Rasterizer;

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// Moves all four sides inwards: {0, 0, 100, 40} by 3 gives {3, 3, 94, 34}.
Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

// Local units that keep curves within a quarter pixel.
float ToleranceFor(const Affine2D& toPixels) {
    // At a scale of 2 this is 0.125 units. The floor on the scale avoids a division by zero and
    // caps the result at 250 units.
    return 0.25f / std::max(toPixels.MaxScale(), 1e-3f);
}

// Works in the sprite's own units. The corner radius shrinks with the inset so that an outline
// keeps an even width around corners; a pill gets this from its box, as 100 by 40 has radius 20
// and an inset of 4 leaves 92 by 32 with radius 16. A polygon with a positive inset, and any text
// layer, leaves `out` empty.
void LayerContour(const Sprite::Layer& layer, float inset, float tolerance, std::vector<Vector2>& out) {
    const Rect box = Inset({layer.center.x - layer.size.x * 0.5f, layer.center.y - layer.size.y * 0.5f,
                            layer.size.x, layer.size.y},
                           inset);
    out.clear();
    switch (layer.kind) {
    case Sprite::Layer::Kind::Rectangle:
        return ShapePainter::RoundedRect(box, 0.0f, tolerance, out);
    case Sprite::Layer::Kind::RoundedRectangle:
        return ShapePainter::RoundedRect(box, std::max(0.0f, layer.cornerRadius - inset), tolerance, out);
    case Sprite::Layer::Kind::Pill:
        return ShapePainter::RoundedRect(box, 0.5f * std::min(box.width, box.height), tolerance, out);
    case Sprite::Layer::Kind::Circle:
        return ShapePainter::Ellipse(box, tolerance, out);
    case Sprite::Layer::Kind::Polygon:
        if (inset <= 0.0f) out.assign(layer.points.begin(), layer.points.end());
        return;
    case Sprite::Layer::Kind::Text:
        break;
    }
}

std::vector<Vector2> LayerContour(const Sprite::Layer& layer, float inset, float tolerance) {
    std::vector<Vector2> out;
    LayerContour(layer, inset, tolerance, out);
    return out;
}

// Contours drawn every frame, kept with their buffers (the UI draws on the main thread only).
std::vector<Vector2>& OuterScratch() {
    static std::vector<Vector2> points;
    return points;
}
// Separate from the outer buffer because FillRing reads both contours at once.
std::vector<Vector2>& InnerScratch() {
    static std::vector<Vector2> points;
    return points;
}

// One line of text centred on a point, at a size in pixels.
void CentredText(Rasterizer& target, Rendering::FontCache& fonts, const std::string& text, Vector2 centre,
                 float size, bool bold, Color color) {
    // The negated comparisons also turn away a NaN size or alpha.
    if (text.empty() || !(size >= 1.0f) || !(color.a > 0.0f)) return;
    auto measured = fonts.Measure(text, size, bold);
    float descent = measured.lineHeight - measured.ascent;
    // Puts the baseline where ascent and descent together are centred, with y growing downwards.
    // For an ascent of 30 and a line height of 40 the descent is 10, so the baseline lies 10 below
    // the centre and the line reaches 20 to either side.
    Vector2 origin(centre.x - measured.width * 0.5f, centre.y + (measured.ascent - descent) * 0.5f);
    fonts.DrawText(target, text, origin, {size, color, bold, false});
}
} // namespace

struct Image::ShadowCache {
    // Everything that shapes the mask. A new setting that changes the shadow's form has to be
    // added here, or the old mask goes on being drawn. Colour and whole-pixel position are left
    // out because they are applied when the mask is filled.
    struct Key {
        float a, b, c, d;
        Rect rect;
        Shape shape;
        float cornerRadius;
        Vector2 offset;
        float softness;
        const Sprite* sprite;
        bool hollow;
        bool operator==(const Key&) const = default;
    };
    Key key;
    ShapePainter::Mask mask;
};

Image::Image() = default;
// Defined here, where ShadowCache is complete, because deleting the cache needs the full type.
Image::~Image() = default;

void Image::SetFillAmount(float amount) {
    // Clamping alone would let NaN through. 1.5 becomes 1, while NaN and both infinities become 0.
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
    _material = std::move(material);
    // Makes the next Material() call copy again, so changes made through it don't reach other
    // holders of this material.
    _materialIsOwn = false;
}

// Copies the shared material on the first call and returns that same copy afterwards. Without a
// material it returns null and makes none.
std::shared_ptr<Engine::Material> Image::Material() {
    if (!_material) return nullptr;
    if (!_materialIsOwn) {
        _material = std::make_shared<Engine::Material>(*_material);
        _materialIsOwn = true;
    }
    return _material;
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (auto* rect = GetRectTransform()) rect->SetSizeDelta(_sprite->Size());
}

std::vector<Vector2> Image::Contour(const Rect& rect, float inset, float tolerance) const {
    std::vector<Vector2> out;
    Contour(rect, inset, tolerance, out);
    return out;
}

// The image's counterpart of LayerContour, in the element's local units. A radius of 16 with an
// inset of 4 becomes 12, and an inset beyond the radius gives square corners.
void Image::Contour(const Rect& rect, float inset, float tolerance, std::vector<Vector2>& out) const {
    const Rect box = Inset(rect, inset);
    out.clear();
    switch (_shape) {
    case Shape::Rectangle:
        return ShapePainter::RoundedRect(box, 0.0f, tolerance, out);
    case Shape::RoundedRectangle:
        return ShapePainter::RoundedRect(box, std::max(0.0f, _cornerRadius - inset), tolerance, out);
    case Shape::Pill:
        return ShapePainter::RoundedRect(box, 0.5f * std::min(box.width, box.height), tolerance, out);
    case Shape::Circle:
        return ShapePainter::Ellipse(box, tolerance, out);
    }
}

void Image::Draw(const DrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (!rt || !context.raster || _fillAmount <= 0.0f) return;
    const Rect rect = rt->GetRect();
    const Affine2D& toPixels = context.toPixels;
    // Written so that NaN sizes are refused as well; a transform that flattens the element has
    // nothing to draw.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || std::fabs(toPixels.Determinant()) < 1e-6f) return;
    // The shader receives only the material, colour and rectangle, so sprite, shape, shadow and a
    // partial fill above zero have no effect on this route.
    if (_material && CoverShaders::Knows(_material->Shader())) {
        CoverShaders::Draw(*_material, _color, context, rect, _shaderScratch);
        return;
    }
    if (_fillAmount >= 1.0f) {
        DrawBody(*context.raster, toPixels, context, rect);
        return;
    }

    // A partial fill draws into a layer and keeps what the fill region covers.
    const float scale = toPixels.MaxScale();
    // In pixels: room for smoothed edges plus the reach of the shadow. With a scale of 2, an
    // offset of (0, -4) and a softness of 6 it is 2 + 2 * (4 + 12) = 34.
    float margin =
        2.0f + scale * (_shadowColor.a > 0.0f
                            ? std::fabs(_shadowOffset.x) + std::fabs(_shadowOffset.y) + 2.0f * _shadowSoftness
                            : 0.0f);
    const Vector2 corners[4] = {
        rect.Min(), {rect.x + rect.width, rect.y}, rect.Max(), {rect.x, rect.y + rect.height}};
    auto area = ShapePainter::Bounds(corners, toPixels, margin, context.raster->ClipRect());
    const float tolerance = ToleranceFor(toPixels);
    Path region;
    region.SetTolerance(tolerance);
    const float f = _fillAmount;
    switch (_fillMethod) {
    case FillMethod::Horizontal: {
        // At 0.25 a width of 200 gives 50, starting at rect.x, or at rect.x + 150 from the right.
        // An origin other than Right counts as left.
        float w = rect.width * f;
        float x = _fillOrigin == FillOrigin::Right ? rect.x + rect.width - w : rect.x;
        // Tall enough for the shadow below.
        region.AddBox({x + w * 0.5f, rect.y + rect.height * 0.5f}, {w, rect.height + 2.0f * margin / scale});
        break;
    }
    case FillMethod::Vertical: {
        float h = rect.height * f;
        // Local y points up, so filling from the top starts at the larger y.
        float y = _fillOrigin == FillOrigin::Top ? rect.y + rect.height - h : rect.y;
        region.AddBox({rect.x + rect.width * 0.5f, y + h * 0.5f}, {rect.width + 2.0f * margin / scale, h});
        break;
    }
    case FillMethod::Radial360: {
        // Angles run anticlockwise from the right, and the remaining origin starts at the left. A
        // quarter fill from the top, clockwise, covers 0 to half Pi, the upper right quarter.
        float start = _fillOrigin == FillOrigin::Bottom  ? -0.5f * Pi
                      : _fillOrigin == FillOrigin::Right ? 0.0f
                      : _fillOrigin == FillOrigin::Top   ? 0.5f * Pi
                                                         : Pi;
        float sweep = 2.0f * Pi * f;
        // Half the diagonal reaches the corners, as 25 does for 30 by 40; the margin, turned back
        // into local units, takes in the shadow.
        float radius = 0.5f * std::hypot(rect.width, rect.height) + margin / scale;
        // Local space has y up, so clockwise turns towards smaller angles.
        if (_fillClockwise)
            region.AddArc(rect.Center(), 0.0f, radius, start - sweep, start);
        else
            region.AddArc(rect.Center(), 0.0f, radius, start, start + sweep);
        break;
    }
    }
    // Body and cover both have to apply the layer's shift ahead of toPixels, or the fill edge
    // would slide against the picture.
    ShapePainter::DrawMasked(
        *context.raster, area,
        [&](Rasterizer& layer, const Affine2D& shift) { DrawBody(layer, shift * toPixels, context, rect); },
        [&](Rasterizer& cover, const Affine2D& shift) {
            cover.FillPath(region, Color::White(), shift * toPixels);
        });
}

void Image::DrawBody(Rasterizer& target, const Affine2D& toPixels, const DrawContext& context,
                     const Rect& rect) {
    if (_sprite) {
        DrawSprite(target, toPixels, context, rect);
        return;
    }
    const float tolerance = ToleranceFor(toPixels);
    DrawShadow(target, toPixels, context, rect);
    std::vector<Vector2>& outer = OuterScratch();
    Contour(rect, 0.0f, tolerance, outer);
    // A top colour with zero alpha means no gradient. Its alpha, like that of outline and shadow,
    // is multiplied by the image's, so fading _color fades all of them together.
    if (_topColor.a > 0.0f)
        ShapePainter::FillGradient(target, outer, context.Apply(_topColor.WithAlpha(_topColor.a * _color.a)),
                                   context.Apply(_color), toPixels);
    else
        ShapePainter::Fill(target, outer, context.Apply(_color), toPixels);
    // The ring lies between the contour and its inset copy, so the outline grows inwards and the
    // element keeps its size.
    if (_outlineWidth > 0.0f && _outlineColor.a > 0.0f) {
        std::vector<Vector2>& inner = InnerScratch();
        Contour(rect, _outlineWidth, tolerance, inner);
        ShapePainter::FillRing(target, outer, inner,
                               context.Apply(_outlineColor.WithAlpha(_outlineColor.a * _color.a)), toPixels);
    }
}

void Image::DrawShadow(Rasterizer& target, const Affine2D& toPixels, const DrawContext& context,
                       const Rect& rect) {
    if (!(_shadowColor.a > 0.0f)) return;
    const Color color = context.Apply(_shadowColor.WithAlpha(_shadowColor.a * _color.a));
    if (!(color.a > 0.0f)) return;
    // The mask is made at a whole-pixel origin, so moving the image by whole pixels reuses it.
    const Affine2D at = toPixels * Affine2D::Translation(_shadowOffset);
    // Keeps the rounded origin well inside the range of int, and turns away NaN, before the casts
    // below.
    if (!(std::fabs(at.tx) < 1e6f) || !(std::fabs(at.ty) < 1e6f)) return;
    const int ox = static_cast<int>(std::lround(at.tx)), oy = static_cast<int>(std::lround(at.ty));
    // Only scale, rotation and skew go into the mask; the rounded translation comes back as ox and
    // oy in FillMask.
    Affine2D linear = at;
    linear.tx = linear.ty = 0.0f;
    // Under an opaque body the shadow is never seen; leaving it out saves most of the blending.
    const bool hollow =
        !_sprite && context.Apply(_color).a >= 0.999f &&
        (!(_topColor.a > 0.0f) || context.Apply(_topColor.WithAlpha(_topColor.a * _color.a)).a >= 0.999f);
    // `hollow` is part of the key, so an image that fades from opaque to translucent gets a new
    // mask with its middle filled in.
    const ShadowCache::Key key{linear.a,      linear.b,      linear.c,        linear.d,      rect,  _shape,
                               _cornerRadius, _shadowOffset, _shadowSoftness, _sprite.get(), hollow};
    if (!_shadowCache || !(_shadowCache->key == key)) {
        const float tolerance = ToleranceFor(linear);
        Path shape;
        if (_sprite) {
            const Vector2 native = _sprite->Size();
            const Vector2 stretch(rect.width / native.x, rect.height / native.y);
            for (const auto& layer : _sprite->Layers()) {
                // The contour is stretched afterwards, which enlarges its error too: a stretch of
                // 2 calls for half the tolerance.
                auto contour =
                    LayerContour(layer, 0.0f, tolerance / std::max(std::max(stretch.x, stretch.y), 1e-3f));
                for (Vector2& p : contour)
                    p = rect.Min() + Vector2::Scale(p, stretch);
                shape.AddContour(contour);
            }
        } else {
            shape.AddContour(Contour(rect, 0.0f, tolerance));
        }
        Path body;
        // `linear` maps the shape to the shadow's place, so taking the offset off again finds the
        // body. For an offset of (0, -4) the body lies 4 units above its shadow.
        Affine2D bodyToPixels = linear * Affine2D::Translation(-_shadowOffset);
        // The hole is 1.5 pixels smaller than the body on each side, 0.75 units at a scale of 2,
        // so the shadow still runs under the smoothed edge and no gap shows.
        if (hollow) body.AddContour(Contour(rect, 1.5f / std::max(linear.MaxScale(), 1e-3f), tolerance));
        if (!_shadowCache) _shadowCache = std::make_unique<ShadowCache>();
        _shadowCache->key = key;
        // The root of the determinant is the mean scale of both axes: a softness of 6 at a scale
        // of 2 blurs by 12 pixels.
        _shadowCache->mask = ShapePainter::BlurredMask(
            shape, linear, _shadowSoftness * std::sqrt(std::fabs(linear.Determinant())),
            hollow ? &body : nullptr, bodyToPixels);
    }
    ShapePainter::FillMask(target, _shadowCache->mask, ox, oy, color);
}

void Image::DrawSprite(Rasterizer& target, const Affine2D& toPixels, const DrawContext& context,
                       const Rect& rect) {
    const Vector2 native = _sprite->Size();
    const Vector2 stretch(rect.width / native.x, rect.height / native.y);
    // Applied from right to left: stretch, move to the rectangle's corner, then go to pixels. A
    // 100 by 50 sprite in a 200 by 50 rectangle has a stretch of (2, 1), and its middle (50, 25)
    // lands 100 and 25 from that corner.
    const Affine2D toSpritePixels = toPixels * Affine2D::Translation(rect.Min()) * Affine2D::Scale(stretch);
    const float tolerance = ToleranceFor(toSpritePixels);
    // Follows only the vertical stretch, so widening an element moves its text but doesn't enlarge
    // it.
    const float textScale = std::sqrt(std::fabs(toPixels.Determinant())) * stretch.y;
    DrawShadow(target, toPixels, context, rect);
    for (const auto& layer : _sprite->Layers()) {
        const Color fill = context.Apply(layer.color * _color);
        if (layer.kind == Sprite::Layer::Kind::Text) {
            // Without fonts only the text layers are left out; the rest are still drawn.
            if (context.fonts)
                CentredText(target, *context.fonts, layer.text, toSpritePixels.Apply(layer.center),
                            layer.fontSize * textScale, layer.bold, fill);
            continue;
        }
        std::vector<Vector2>& outer = OuterScratch();
        LayerContour(layer, 0.0f, tolerance, outer);
        ShapePainter::Fill(target, outer, fill, toSpritePixels);
        if (layer.outlineWidth <= 0.0f || !(layer.outlineColor.a > 0.0f)) continue;
        const Color line = context.Apply(layer.outlineColor * _color);
        // LayerContour has no inset form of a polygon, so its outline is stroked along the points
        // instead of filled as a ring.
        if (layer.kind == Sprite::Layer::Kind::Polygon) {
            static Path stroke;
            // The path is static to keep its buffers, so it still holds the previous polygon until
            // cleared.
            stroke.Clear();
            stroke.SetTolerance(tolerance);
            stroke.AddPolyline(layer.points, layer.outlineWidth, Path::Join::Round, Path::Cap::Butt, true);
            target.FillPath(stroke, line, toSpritePixels);
        } else {
            std::vector<Vector2>& inner = InnerScratch();
            LayerContour(layer, layer.outlineWidth, tolerance, inner);
            ShapePainter::FillRing(target, outer, inner, line, toSpritePixels);
        }
    }
}

void Image::Fields(FieldVisitor& v) {
    GraphicFields(v);
    v.Field("sprite", _sprite);
    v.Field("shape", _shape);
    v.Field("cornerRadius", _cornerRadius);
    v.Field("topColor", _topColor);
    v.Field("outlineColor", _outlineColor);
    v.Field("outlineWidth", _outlineWidth);
    v.Field("shadowColor", _shadowColor);
    v.Field("shadowOffset", _shadowOffset);
    v.Field("shadowSoftness", _shadowSoftness);
    v.Field("fillAmount", _fillAmount);
    v.Field("fillMethod", _fillMethod);
    v.Field("fillOrigin", _fillOrigin);
    v.Field("fillClockwise", _fillClockwise);
    // Data without a material leaves the current one in place. A material that was read goes
    // through the setter, so it counts as shared and is copied before Material() hands it out.
    if (v.IsReading() && v.Has("material")) {
        std::shared_ptr<Engine::Material> material;
        v.Field("material", material);
        SetSharedMaterial(std::move(material));
    } else if (!v.IsReading()) {
        v.Field("material", _material);
    }
    // The field was read straight into the member, so it passes through the setter to be brought
    // into 0 to 1.
    if (v.IsReading()) SetFillAmount(_fillAmount);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Image);

} // namespace Engine::UI
