#pragma once

#include "Engine/Math/Vector2.h"

#include <span>
#include <vector>

namespace Engine::Rendering {

// Closed outlines to be filled with the non-zero winding rule. Every contour is closed
// implicitly (its last point joins its first).
//
// The shape helpers all wind the same way, so any mix of them fills as their union; AddArc and
// AddRing wind their holes the other way. Curves are flattened so that no chord strays more than
// Tolerance() from the true curve, in path units: when the path is drawn scaled, set the
// tolerance to about 0.2 px divided by the scale.
class Path {
public:
    enum class Join { Round, Miter };
    enum class Cap { Round, Butt };

    float Tolerance() const { return _tolerance; }
    // Non-positive or non-finite values keep the current tolerance.
    void SetTolerance(float tolerance);

    bool IsEmpty() const { return _points.empty(); }
    int ContourCount() const { return static_cast<int>(_starts.size()); }
    std::span<const Vector2> Contour(int index) const;
    const std::vector<Vector2>& Points() const { return _points; }
    void Clear();

    // Starts a new contour; LineTo appends to it.
    void MoveTo(Vector2 p);
    void LineTo(Vector2 p);
    void AddContour(std::span<const Vector2> points);

    void AddCircle(Vector2 center, float radius);
    void AddEllipse(Vector2 center, Vector2 radii);
    void AddBox(Vector2 center, Vector2 size);
    // The corner radius is limited to half the shorter side.
    void AddRoundedBox(Vector2 center, Vector2 size, float cornerRadius);
    // A ring segment between two radii, from startRadians to endRadians (turning +x towards +y);
    // an inner radius of 0 gives a pie slice; a sweep of 2*pi or more gives the whole ring.
    void AddArc(Vector2 center, float innerRadius, float outerRadius, float startRadians, float endRadians);
    void AddRing(Vector2 center, float innerRadius, float outerRadius);
    // The outline of a line of the given width through the points. Miter joins fall back to bevels
    // where the miter would reach further than four half-widths. A closed polyline also joins the
    // last point to the first and has no caps.
    void AddPolyline(std::span<const Vector2> points, float width, Join join = Join::Round,
                     Cap cap = Cap::Round, bool closed = false);
    // Twice the signed area of a contour (positive for the winding the helpers use).
    static float SignedArea2(std::span<const Vector2> points);

private:
    int Segments(float radius, float sweepRadians) const;
    // Points along an arc in `steps` chords, its two ends included or not.
    void AppendArc(std::vector<Vector2>& out, Vector2 center, float radius, float start, float sweep,
                   int steps, bool withEnds) const;
    // Appends the points of one side of a line at a joint; offset is the signed distance along
    // the left normal.
    void AddJoin(std::vector<Vector2>& side, Vector2 p, Vector2 dirIn, Vector2 dirOut, float offset,
                 Join join) const;
    void AddCapArc(std::vector<Vector2>& out, Vector2 p, Vector2 from, float half) const;

    std::vector<Vector2> _points;
    std::vector<int> _starts;
    std::vector<Vector2> _scratch;
    std::vector<Vector2> _left, _right; // the two sides of a polyline being outlined
    float _tolerance = 0.2f;
};

} // namespace Engine::Rendering
