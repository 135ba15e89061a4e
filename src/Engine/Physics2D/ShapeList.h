#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/PolygonDecomposer.h"

#include <span>
#include <vector>

namespace Engine {

// The shapes of one 2D collider, collected in the collider's local space and stored in the space of
// the body it joins, ready for Box2D: every polygon has passed Box2D's own checks, circles and
// segments are finite and not degenerate. Whatever cannot be built is left out, never handed on.
class ShapeList {
public:
    // Local → body space: x' = m00·x + m01·y + tx, y' = m10·x + m11·y + ty.
    struct Affine {
        float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f, tx = 0.0f, ty = 0.0f;
        Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
        Affine Then(const Affine& outer) const;
        bool NearlyEquals(const Affine& o) const;
    };
    struct Circle {
        Vector2 center;
        float radius;
    };
    struct Segment {
        Vector2 a, b;
    };

    explicit ShapeList(const Affine& toBody) : _toBody(toBody) {}

    // Lengths of the local x and y axes in body space, and the larger of the two (circles scale by it).
    Vector2 AxisScale() const;
    float MaxScale() const;

    void AddCircle(Vector2 center, float radius);
    // A convex polygon such as a box's corners.
    void AddConvex(std::span<const Vector2> points);
    // Closed paths filled together with the non-zero rule, split into convex pieces.
    void AddPaths(std::span<const std::vector<Vector2>> paths);
    // Two-sided segments between consecutive points; points closer than Box2D can tell apart merge.
    void AddPolyline(std::span<const Vector2> points);
    // The points swept by a circle of `radius` (local units) along the polyline: a circle at each
    // point and a rectangle along each segment.
    void AddRoundedPolyline(std::span<const Vector2> points, float radius);

    const std::vector<Circle>& Circles() const { return _circles; }
    const std::vector<ConvexPiece>& Polygons() const { return _polygons; }
    const std::vector<Segment>& Segments() const { return _segments; }
    bool Empty() const { return _circles.empty() && _polygons.empty() && _segments.empty(); }
    // How far from the body's origin (along x or y) anything handed in reaches, counting what was
    // left out; infinite when something was not finite.
    float Reach() const { return _reach; }

private:
    std::vector<Vector2> TransformedDistinct(std::span<const Vector2> points);
    void AddBodyCircle(Vector2 center, float radius);
    void AddBodyConvex(std::vector<Vector2> points);
    void Reaches(Vector2 p, float radius = 0.0f);

    Affine _toBody;
    std::vector<Circle> _circles;
    std::vector<ConvexPiece> _polygons;
    std::vector<Segment> _segments;
    float _reach = 0.0f;
};

} // namespace Engine
