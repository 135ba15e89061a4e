/*
 * Turns collider geometry into the circles, convex polygons and segments of one body. Input points
 * go through _toBody into the body's space, then are filtered or checked, and what passes is
 * appended to _circles, _polygons or _segments. Geometry that fails is dropped without an error.
 * _reach grows alongside from the unfiltered points, so it also covers geometry that was dropped.
 */
#include "Engine/Physics2D/ShapeList.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
// The finite tests reject NaN and infinity; the limit is the decomposer's own coordinate range.
bool Usable(Vector2 p) {
    constexpr float kMax = static_cast<float>(PolygonDecomposer::kMaxCoordinate);
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMax && std::fabs(p.y) <= kMax;
}
} // namespace

// The result applies this transform first and outer second, so outer also scales this translation:
// tx 1 under an outer scale of 2 and shift of 3 gives 2 * 1 + 3 = 5.
ShapeList::Affine ShapeList::Affine::Then(const Affine& outer) const {
    Affine r;
    r.m00 = outer.m00 * m00 + outer.m01 * m10;
    r.m01 = outer.m00 * m01 + outer.m01 * m11;
    r.m10 = outer.m10 * m00 + outer.m11 * m10;
    r.m11 = outer.m10 * m01 + outer.m11 * m11;
    r.tx = outer.m00 * tx + outer.m01 * ty + outer.tx;
    r.ty = outer.m10 * tx + outer.m11 * ty + outer.ty;
    return r;
}

// The tolerance is absolute. From 128 up, neighbouring floats are further apart than 1e-5, so such
// translations must match exactly. A NaN never compares equal.
bool ShapeList::Affine::NearlyEquals(const Affine& o) const {
    constexpr float kTolerance = 1e-5f;
    return std::fabs(m00 - o.m00) < kTolerance && std::fabs(m01 - o.m01) < kTolerance &&
           std::fabs(m10 - o.m10) < kTolerance && std::fabs(m11 - o.m11) < kTolerance &&
           std::fabs(tx - o.tx) < kTolerance && std::fabs(ty - o.ty) < kTolerance;
}

// The lengths of the matrix columns, so rotation does not change them and mirroring still gives
// positive scales.
Vector2 ShapeList::AxisScale() const {
    return {std::hypot(_toBody.m00, _toBody.m10), std::hypot(_toBody.m01, _toBody.m11)};
}

float ShapeList::MaxScale() const {
    Vector2 s = AxisScale();
    return std::max(s.x, s.y);
}

void ShapeList::Reaches(Vector2 p, float radius) {
    const float reach = std::max(std::fabs(p.x), std::fabs(p.y)) + std::fabs(radius);
    // std::max would silently keep the old value when given NaN; infinity instead sticks, as no
    // later call can lower it.
    if (std::isnan(reach))
        _reach = std::numeric_limits<float>::infinity();
    else
        _reach = std::max(_reach, reach);
}

void ShapeList::AddBodyCircle(Vector2 center, float radius) {
    if (!Usable(center) || !std::isfinite(radius) || radius <= 0.0f ||
        radius > PolygonDecomposer::kMaxCoordinate)
        return;
    _circles.push_back({center, radius});
}

void ShapeList::AddBodyConvex(std::vector<Vector2> points) {
    if (points.size() < 3 || points.size() > PolygonDecomposer::kMaxVertices) return;
    if (!PolygonDecomposer::IsValidForBox2D(points)) return;
    _polygons.push_back(ConvexPiece{std::move(points)});
}

std::vector<Vector2> ShapeList::TransformedDistinct(std::span<const Vector2> points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) {
        Vector2 q = _toBody.Apply(p);
        // Measured before the filters below, so a skipped point still counts.
        Reaches(q);
        if (!Usable(q)) continue;
        // Box2D refuses neighbours closer than its linear slop.
        if (!out.empty() && (q - out.back()).SqrMagnitude() <= b2_linearSlop * b2_linearSlop) continue;
        out.push_back(q);
    }
    return out;
}

void ShapeList::AddCircle(Vector2 center, float radius) {
    const Vector2 c = _toBody.Apply(center);
    const float r = radius * MaxScale();
    Reaches(c, r);
    AddBodyCircle(c, r);
}

// No point is filtered out here, so the polygon is stored whole or not at all.
void ShapeList::AddConvex(std::span<const Vector2> points) {
    std::vector<Vector2> body;
    body.reserve(points.size());
    for (Vector2 p : points) {
        body.push_back(_toBody.Apply(p));
        Reaches(body.back());
    }
    AddBodyConvex(std::move(body));
}

void ShapeList::AddPaths(std::span<const std::vector<Vector2>> paths) {
    std::vector<std::vector<Vector2>> body(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        body[i].reserve(paths[i].size());
        for (Vector2 p : paths[i]) {
            Vector2 q = _toBody.Apply(p);
            Reaches(q);
            if (Usable(q)) body[i].push_back(q);
        }
    }
    // Pieces come back already checked against Box2D for these exact coordinates.
    for (ConvexPiece& piece : PolygonDecomposer::Decompose(std::span<const std::vector<Vector2>>(body)))
        _polygons.push_back(std::move(piece));
}

void ShapeList::AddPolyline(std::span<const Vector2> points) {
    std::vector<Vector2> body = TransformedDistinct(points);
    for (size_t i = 1; i < body.size(); ++i)
        _segments.push_back({body[i - 1], body[i]});
}

void ShapeList::AddRoundedPolyline(std::span<const Vector2> points, float radius) {
    float r = radius * MaxScale();
    // Written as !(r > 0) so that NaN lands here too. Zero or negative radii become a plain
    // polyline; a non-finite one also makes the reach infinite.
    if (!(r > 0.0f) || !std::isfinite(r)) {
        if (!std::isfinite(r)) Reaches({}, r);
        AddPolyline(points);
        return;
    }
    std::vector<Vector2> body = TransformedDistinct(points);
    // Points that lie on the chord of their neighbours (within a fraction of the linear slop) add
    // nothing to the shape but fixtures, and a drawn line has hundreds of them.
    if (body.size() > 2) {
        std::vector<Vector2> kept{body.front()};
        const float tolerance = 0.25f * b2_linearSlop;
        std::size_t from = 0;
        for (std::size_t i = 1; i + 1 < body.size(); ++i) {
            const Vector2 a = body[from], b = body[i + 1];
            const Vector2 ab = b - a;
            const float len = ab.Magnitude();
            bool straight = len > 0.0f;
            // Every point skipped since the last kept one is tested again against the new chord,
            // so small deviations cannot add up along a slow curve. The range of along keeps
            // turning points: in (0,0), (2,0), (1,0) the middle one lies at 2 on a chord of length
            // 1.
            for (std::size_t k = from + 1; straight && k <= i; ++k) {
                const Vector2 ap = body[k] - a;
                const float along = Vector2::Dot(ap, ab) / len;
                straight =
                    std::fabs(Vector2::Cross(ab, ap)) / len <= tolerance && along >= 0.0f && along <= len;
            }
            if (!straight) {
                kept.push_back(body[i]);
                from = i;
            }
        }
        kept.push_back(body.back());
        body = std::move(kept);
    }
    // A circle at each point and a box along each stretch; a single point gives just a circle.
    for (size_t i = 0; i < body.size(); ++i) {
        Reaches(body[i], r);
        AddBodyCircle(body[i], r);
        if (i == 0) continue;
        Vector2 a = body[i - 1], b = body[i];
        // Neighbours are never coincident here, so the length is not zero.
        Vector2 d = (b - a) / (b - a).Magnitude();
        Vector2 n{-d.y * r, d.x * r};
        // Counter-clockwise order: a (0,0), b (2,0) and r 0.5 give (0,-0.5), (2,-0.5), (2,0.5),
        // (0,0.5).
        AddBodyConvex({a - n, b - n, b + n, a + n});
    }
}

} // namespace Engine
