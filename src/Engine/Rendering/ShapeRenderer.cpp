/*
 * Turns a shape's fields into a fill path and an outline path, and paints shadow, outline and fill
 * from them. Both paths are cached between draws: the geometry setters and Fields mark them stale,
 * and Draw rebuilds them when they are stale or the scale on screen has drifted. Colours, gradient
 * and shadow are read afresh at each draw, so they go straight into the signature, while geometry
 * enters it only as the number of builds. No signature is given between a geometry change and the
 * draw that rebuilds the paths.
 */
#include "Engine/Rendering/ShapeRenderer.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Detail/SignatureHash.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/RenderContext.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

INKGUARD_REGISTER_COMPONENT(Engine::ShapeRenderer);

namespace Engine {

namespace {
// Walks the full turn in 2 * corners points that alternate between the two radii, the first one
// straight up. Five corners give ten points 36 degrees apart: outer at 90, inner at 126, outer at
// 162 and so on. The clamp also keeps the division by corners away from zero.
void AddStar(Rendering::Path& path, Vector2 center, int corners, float outer, float inner) {
    corners = std::clamp(corners, 2, 64);
    for (int i = 0; i < corners * 2; ++i) {
        float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / static_cast<float>(corners);
        float r = i % 2 == 0 ? outer : inner;
        Vector2 p = center + Vector2(std::cos(a), std::sin(a)) * r;
        i == 0 ? path.MoveTo(p) : path.LineTo(p);
    }
}

// Every contour of `fill` stroked `width` wide, centred on it.
void StrokeContours(const Rendering::Path& fill, Rendering::Path& out, float width) {
    // `out` must be another path than `fill`, which would otherwise be emptied before it is read.
    out.Clear();
    // Round joins are then flattened as finely as the contours they follow.
    out.SetTolerance(fill.Tolerance());
    for (int i = 0; i < fill.ContourCount(); ++i)
        out.AddPolyline(fill.Contour(i), width, Rendering::Path::Join::Round, Rendering::Path::Cap::Round,
                        true);
}
} // namespace

// A shape without extent (zero or negative radius, size or width, too few points) leaves the path
// empty, and Draw takes an empty fill as nothing to draw.
void ShapeRenderer::BuildPath(Rendering::Path& path, float tolerance) const {
    path.Clear();
    path.SetTolerance(tolerance);
    const Vector2 c = _offset;
    switch (_shape) {
    case ShapeType::Circle:
        if (_radius > 0.0f) path.AddCircle(c, _radius);
        break;
    case ShapeType::Ellipse:
        // The size is a full width and height while the ellipse takes radii: a size of (2, 1) is
        // passed as (1, 0.5).
        if (_size.x > 0.0f && _size.y > 0.0f) path.AddEllipse(c, _size * 0.5f);
        break;
    case ShapeType::Box:
        if (_size.x > 0.0f && _size.y > 0.0f) path.AddBox(c, _size);
        break;
    case ShapeType::RoundedBox:
        if (_size.x > 0.0f && _size.y > 0.0f) path.AddRoundedBox(c, _size, std::max(_cornerRadius, 0.0f));
        break;
    case ShapeType::Polygon:
        if (_points.size() >= 3) {
            path.MoveTo(c + _points[0]);
            for (size_t i = 1; i < _points.size(); ++i)
                path.LineTo(c + _points[i]);
        }
        break;
    case ShapeType::Polyline:
        if (_points.size() >= 2 && _width > 0.0f) {
            // Without an offset the points are passed on directly, which saves copying them.
            if (c == Vector2::Zero()) {
                path.AddPolyline(_points, _width, Rendering::Path::Join::Round, Rendering::Path::Cap::Round,
                                 _closed);
            } else {
                // Rare: shift a copy.
                std::vector<Vector2> shifted(_points);
                for (auto& p : shifted)
                    p += c;
                path.AddPolyline(shifted, _width, Rendering::Path::Join::Round, Rendering::Path::Cap::Round,
                                 _closed);
            }
        }
        break;
    case ShapeType::Arc:
        if (_radius > 0.0f)
            path.AddArc(c, std::clamp(_innerRadius, 0.0f, _radius), _radius, _startAngle * Mathf::Deg2Rad,
                        _endAngle * Mathf::Deg2Rad);
        break;
    case ShapeType::Ring:
        if (_radius > 0.0f) path.AddRing(c, std::clamp(_innerRadius, 0.0f, _radius), _radius);
        break;
    case ShapeType::Star:
        if (_radius > 0.0f) AddStar(path, c, _corners, _radius, std::clamp(_innerRadius, 0.0f, _radius));
        break;
    }
}

void ShapeRenderer::Draw(RenderContext& context) {
    Transform* t = GetTransform();
    const Matrix4x4 localToWorld = t->LocalToWorldMatrix();
    RenderContext::Plane plane = context.LocalPlane(localToWorld);
    const bool outlined = _outlineWidth > 0.0f && _outlineColor.a > 0.0f;

    // Rebuild when a field changed or the shape is drawn much larger or smaller than last time.
    float tolerance = 0.2f / plane.pixelScale;
    // At a pixelScale of 100 the tolerance is 0.002, and paths built with it serve while the new
    // value stays between 0.0014 and 0.0028, a scale of roughly 71 to 143. Asking for "not inside
    // the range" also rebuilds when the tolerance is not a number.
    if (_dirty || !(tolerance > _builtTolerance * 0.7f && tolerance < _builtTolerance * 1.4f)) {
        BuildPath(_fill, tolerance);
        // Cleared even when no new outline follows, so that one from an earlier build does not
        // linger.
        _outline.Clear();
        // The stroke is centred on the contour, so only half of it lies outside: an outline width
        // of 0.1 needs a stroke of 0.2.
        if (outlined) StrokeContours(_fill, _outline, _outlineWidth * 2.0f);
        _builtTolerance = tolerance;
        _dirty = false;
        ++_builds;
    }
    if (_fill.IsEmpty()) return;

    const Engine::Color tint = EffectiveTint();
    if (_shadowColor.a > 0.0f) {
        RenderContext::Plane shadow =
            context.LocalPlane(localToWorld * Matrix4x4::Translate(Vector3(_shadowOffset)));
        const Rendering::Path* shape = &_fill;
        if (outlined) {
            // One path for both, so that a see-through shadow is not darker where they overlap.
            Rendering::Path& both = context.Scratch(0);
            // The scratch path belongs to the context and may still hold another use's contours.
            both.Clear();
            for (const Rendering::Path* p : {&_fill, &_outline})
                for (int i = 0; i < p->ContourCount(); ++i)
                    both.AddContour(p->Contour(i));
            shape = &both;
        }
        context.FillPath(*shape, shadow, _shadowColor * tint);
    }
    // The outline has to come before the fill, which then covers the inner half of the stroke.
    if (outlined) context.FillPath(_outline, plane, _outlineColor * tint);
    if (_gradient)
        context.FillPathGradient(_fill, plane, _color * tint, _gradientColor * tint);
    else
        context.FillPath(_fill, plane, _color * tint);
}

// Leaves `signature` untouched when it returns false.
bool ShapeRenderer::DrawSignature(std::uint64_t& signature) const {
    if (_dirty) return false;
    Rendering::SignatureHash hash;
    // Radius, points and the like are not hashed, so two shapes differing only in those could
    // agree on everything below; the serial keeps them apart.
    hash.Add(Serial());
    hash.Add(_builds);
    hash.Add(GetTransform()->LocalToWorldMatrix());
    // EffectiveTint includes the colour of slot 0, so a change to a shared material shows here
    // although no setter of this shape ran.
    for (const Engine::Color& c : {EffectiveTint(), _color, _gradientColor, _outlineColor, _shadowColor})
        hash.Add(c);
    hash.Add(_gradient);
    hash.Add(_shadowOffset);
    signature = hash.Value();
    return true;
}

void ShapeRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("shape", _shape);
    v.Field("offset", _offset);
    v.Field("radius", _radius);
    v.Field("innerRadius", _innerRadius);
    v.Field("size", _size);
    v.Field("cornerRadius", _cornerRadius);
    v.Field("startAngle", _startAngle);
    v.Field("endAngle", _endAngle);
    v.Field("points", _points);
    v.Field("width", _width);
    v.Field("closed", _closed);
    v.Field("corners", _corners);
    v.Field("color", _color);
    v.Field("gradient", _gradient);
    v.Field("gradientColor", _gradientColor);
    v.Field("outlineColor", _outlineColor);
    v.Field("outlineWidth", _outlineWidth);
    v.Field("shadowColor", _shadowColor);
    v.Field("shadowOffset", _shadowOffset);
    // The visitor gets the fields themselves and bypasses the setters, so the paths count as stale
    // after each visit, whether or not a value changed.
    _dirty = true;
}

} // namespace Engine
