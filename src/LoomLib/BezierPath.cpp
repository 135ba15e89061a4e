/*
 * Turns a chain of cubic segments into world-space points spaced by arc length. GetVertexPath
 * samples the curve finely through Evaluate, then walks that polyline and places a point each time
 * the spacing has been covered; equal steps of t would not do, since a cubic moves at uneven
 * speed. NumSegments decides how many segments the stored points make.
 */
#include "LoomLib/BezierPath.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

INKGUARD_REGISTER_COMPONENT(LoomLib::BezierPath);

namespace LoomLib {

using Engine::Vector3;

namespace {
// Samples per segment for measuring; fine enough that the spacing error stays below 1%.
constexpr int kSamples = 64;
// Never more points than this, whatever the spacing.
constexpr size_t kMaxPoints = 100000;
} // namespace

float VertexPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < _points.size(); ++i)
        total += Vector3::Distance(_points[i - 1], _points[i]);
    return total;
}

int BezierPath::NumSegments() const {
    int n = static_cast<int>(_Points.size());
    if (n < 4) return 0;
    // 7 points give (7 - 1) / 3 = 2 segments; 6 points give 1 when open and 2 when closed.
    int open = (n - 1) / 3;
    // A closed path carries two more controls and wraps to the first anchor.
    if (_Closed && n >= 3 * open + 3) return open + 1;
    return open;
}

Vector3 BezierPath::Evaluate(int segment, float t) const {
    const size_t n = _Points.size();
    // The modulo matters for the wrapping segment: with 6 points, segment 1 reads 3, 4, 5 and then
    // 0. The segment must be below NumSegments().
    size_t i = static_cast<size_t>(segment) * 3;
    Vector3 p0 = _Points[i % n], p1 = _Points[(i + 1) % n], p2 = _Points[(i + 2) % n],
            p3 = _Points[(i + 3) % n];
    float u = 1.0f - t;
    Vector3 local = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    return GetTransform()->TransformPoint(local);
}

VertexPath BezierPath::GetVertexPath() const {
    const int segments = NumSegments();
    std::vector<Vector3> points;
    // The negated comparison also catches a NaN spacing. A spacing of 0 would keep the walk below
    // from advancing.
    if (segments == 0 || !(_Spacing > 0.0f)) {
        for (size_t i = 0; i < _Points.size(); i += 3)
            points.push_back(GetTransform()->TransformPoint(_Points[i]));
        return VertexPath(std::move(points));
    }
    std::vector<Vector3> fine;
    fine.reserve(static_cast<size_t>(segments * kSamples + 1));
    // Segments after the first skip k = 0, which repeats the end of the one before.
    for (int s = 0; s < segments; ++s)
        for (int k = (s == 0 ? 0 : 1); k <= kSamples; ++k)
            fine.push_back(Evaluate(s, static_cast<float>(k) / kSamples));
    points.push_back(fine.front());
    float carried = 0.0f; // distance since the last point placed
    for (size_t i = 1; i < fine.size() && points.size() < kMaxPoints; ++i) {
        Vector3 a = fine[i - 1], b = fine[i];
        float len = Vector3::Distance(a, b);
        float used = 0.0f;
        // One fine step may hold several points: with spacing 0.1, carried 0.07 and len 0.25,
        // points land at 0.03, 0.13 and 0.23, and 0.02 is carried on.
        while (carried + (len - used) >= _Spacing && points.size() < kMaxPoints) {
            used += _Spacing - carried;
            points.push_back(Vector3::Lerp(a, b, len > 0.0f ? used / len : 1.0f));
            carried = 0.0f;
        }
        carried += len - used;
    }
    // Ends the path on the curve's end, unless the walk has already placed a point there.
    if (Vector3::Distance(points.back(), fine.back()) > 1e-4f) points.push_back(fine.back());
    return VertexPath(std::move(points));
}

void BezierPath::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Points", _Points);
    visitor.Field("_Closed", _Closed);
    visitor.Field("_Spacing", _Spacing);
}

} // namespace LoomLib
