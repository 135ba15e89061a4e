#include "Engine/Rendering/Path.h"

#include "Engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine::Rendering {

namespace {
constexpr float TwoPi = 2.0f * Mathf::PI;
// Consecutive polyline points closer than this are one point.
constexpr float SamePointSq = 1e-10f;

Vector2 LeftNormal(Vector2 d) {
    return {-d.y, d.x};
}
float AngleOf(Vector2 v) {
    return std::atan2(v.y, v.x);
}
} // namespace

void Path::SetTolerance(float tolerance) {
    if (tolerance > 0.0f && std::isfinite(tolerance)) _tolerance = tolerance;
}

std::span<const Vector2> Path::Contour(int index) const {
    if (index < 0 || index >= ContourCount()) return {};
    size_t begin = static_cast<size_t>(_starts[index]);
    size_t end = index + 1 < ContourCount() ? static_cast<size_t>(_starts[index + 1]) : _points.size();
    return std::span<const Vector2>(_points).subspan(begin, end - begin);
}

void Path::Clear() {
    _points.clear();
    _starts.clear();
}

void Path::MoveTo(Vector2 p) {
    _starts.push_back(static_cast<int>(_points.size()));
    _points.push_back(p);
}

void Path::LineTo(Vector2 p) {
    if (_starts.empty()) _starts.push_back(static_cast<int>(_points.size()));
    _points.push_back(p);
}

void Path::AddContour(std::span<const Vector2> points) {
    if (points.empty()) return;
    _starts.push_back(static_cast<int>(_points.size()));
    _points.insert(_points.end(), points.begin(), points.end());
}

int Path::Segments(float radius, float sweepRadians) const {
    float sweep = std::fabs(sweepRadians);
    if (!(radius > 0.0f) || !(sweep > 0.0f) || !std::isfinite(radius) || !std::isfinite(sweep)) return 0;
    sweep = std::min(sweep, TwoPi);
    // The chord of a step of angle t strays r * (1 - cos(t / 2)) from the arc.
    float ratio = 1.0f - _tolerance / radius;
    float step = ratio <= -1.0f ? Mathf::PI : 2.0f * std::acos(std::max(ratio, -1.0f));
    step = std::max(step, 1e-4f);
    float wanted = std::ceil(sweep / step);
    // At least a rough polygon for tiny curves, and a bound for enormous ones.
    float least = std::ceil(8.0f * sweep / TwoPi);
    return static_cast<int>(std::clamp(std::max(wanted, least), 1.0f, 1024.0f));
}

void Path::AppendArc(std::vector<Vector2>& out, Vector2 center, float radius, float start, float sweep,
                     int steps, bool withEnds) const {
    // Inner corners slightly outside the curve make up for the area the chords cut off.
    const float step = std::fabs(sweep) / static_cast<float>(steps);
    const float grow = step > 1e-6f ? std::sqrt(step / std::sin(step)) : 1.0f;
    for (int k = withEnds ? 0 : 1; k <= (withEnds ? steps : steps - 1); ++k) {
        float t = start + sweep * static_cast<float>(k) / static_cast<float>(steps);
        float r = k == 0 || k == steps ? radius : radius * grow;
        out.push_back({center.x + r * std::cos(t), center.y + r * std::sin(t)});
    }
}

void Path::AddCircle(Vector2 center, float radius) {
    AddEllipse(center, {radius, radius});
}

void Path::AddEllipse(Vector2 center, Vector2 radii) {
    float rx = std::fabs(radii.x), ry = std::fabs(radii.y);
    int n = Segments(std::max(rx, ry), TwoPi);
    if (n < 3 || !(std::min(rx, ry) > 0.0f)) return;
    // Corners slightly outside the curve give the polygon the ellipse's own area, so that
    // flattening does not shrink it.
    const float step = TwoPi / static_cast<float>(n);
    const float grow = std::sqrt(step / std::sin(step));
    rx *= grow;
    ry *= grow;
    _starts.push_back(static_cast<int>(_points.size()));
    for (int i = 0; i < n; ++i) {
        float t = step * static_cast<float>(i);
        _points.push_back({center.x + rx * std::cos(t), center.y + ry * std::sin(t)});
    }
}

void Path::AddBox(Vector2 center, Vector2 size) {
    Vector2 h = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    if (!(h.x > 0.0f) || !(h.y > 0.0f)) return;
    const Vector2 corners[4] = {{center.x - h.x, center.y - h.y},
                                {center.x + h.x, center.y - h.y},
                                {center.x + h.x, center.y + h.y},
                                {center.x - h.x, center.y + h.y}};
    AddContour(corners);
}

void Path::AddRoundedBox(Vector2 center, Vector2 size, float cornerRadius) {
    Vector2 h = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float r = std::min({cornerRadius, h.x, h.y});
    if (!(r > 0.0f)) {
        AddBox(center, size);
        return;
    }
    int n = std::max(Segments(r, Mathf::PI * 0.5f), 1);
    const Vector2 corners[4] = {{center.x + h.x - r, center.y + h.y - r},
                                {center.x - h.x + r, center.y + h.y - r},
                                {center.x - h.x + r, center.y - h.y + r},
                                {center.x + h.x - r, center.y - h.y + r}};
    _starts.push_back(static_cast<int>(_points.size()));
    for (int c = 0; c < 4; ++c)
        AppendArc(_points, corners[c], r, Mathf::PI * 0.5f * static_cast<float>(c), Mathf::PI * 0.5f, n,
                  true);
}

void Path::AddArc(Vector2 center, float innerRadius, float outerRadius, float startRadians,
                  float endRadians) {
    float inner = std::max(std::min(innerRadius, outerRadius), 0.0f);
    float outer = std::max(innerRadius, outerRadius);
    float sweep = endRadians - startRadians;
    if (!(outer > 0.0f) || !std::isfinite(sweep) || sweep == 0.0f) return;
    if (std::fabs(sweep) >= TwoPi) {
        AddRing(center, inner, outer);
        return;
    }
    if (sweep < 0.0f) {
        startRadians = endRadians;
        sweep = -sweep;
    }
    int n = std::max(Segments(outer, sweep), 1);
    _starts.push_back(static_cast<int>(_points.size()));
    AppendArc(_points, center, outer, startRadians, sweep, n, true);
    int m = inner > 0.0f ? std::max(Segments(inner, sweep), 1) : 0;
    if (m == 0) {
        _points.push_back(center);
        return;
    }
    AppendArc(_points, center, inner, startRadians + sweep, -sweep, m, true);
}

void Path::AddRing(Vector2 center, float innerRadius, float outerRadius) {
    float inner = std::max(std::min(innerRadius, outerRadius), 0.0f);
    float outer = std::max(innerRadius, outerRadius);
    size_t before = _points.size();
    AddCircle(center, outer);
    if (_points.size() == before || !(inner > 0.0f)) return;
    size_t holeStart = _points.size();
    AddCircle(center, inner);
    std::reverse(_points.begin() + static_cast<std::ptrdiff_t>(holeStart), _points.end());
}

void Path::AddJoin(std::vector<Vector2>& side, Vector2 p, Vector2 dirIn, Vector2 dirOut, float offset,
                   Join join) const {
    const float half = std::fabs(offset);
    const float sign = offset > 0.0f ? 1.0f : -1.0f;
    const Vector2 outIn = LeftNormal(dirIn) * sign, outOut = LeftNormal(dirOut) * sign;
    const Vector2 end = p + outOut * half;
    float cross = Vector2::Cross(dirIn, dirOut);
    float dot = Vector2::Dot(dirIn, dirOut);
    if (dot > 0.0f && std::fabs(cross) < 1e-6f) { // straight on
        side.push_back(end);
        return;
    }
    // The path turns towards +normal when cross > 0, so that side is the inner one. The inner
    // side goes through the joint itself: those extra edges lie inside the line and only add to
    // the winding of what is already covered.
    const float outerSign = cross > 0.0f ? -1.0f : 1.0f;
    if (sign != outerSign) {
        side.push_back(p);
        side.push_back(end);
        return;
    }
    if (join == Join::Round) {
        float turn = std::fabs(std::atan2(cross, dot)) * -sign;
        float a0 = AngleOf(outIn);
        AppendArc(side, p, half, a0, turn, std::max(Segments(half, turn), 1), false);
        side.push_back(end);
        return;
    }
    Vector2 bisector = (outIn + outOut).Normalized();
    float cosHalf = Vector2::Dot(bisector, outIn);
    constexpr float MiterLimit = 4.0f; // in half-widths
    if (cosHalf * MiterLimit >= 1.0f) side.push_back(p + bisector * (half / cosHalf));
    side.push_back(end);
}

void Path::AddCapArc(std::vector<Vector2>& out, Vector2 p, Vector2 from, float half) const {
    // Half a turn clockwise from `from`, which passes the line's continuation beyond p.
    AppendArc(out, p, half, AngleOf(from), -Mathf::PI, std::max(Segments(half, Mathf::PI), 2), false);
}

// The outline is one contour (two for a closed line): the left side forward, the right side
// back, with joins and caps on the way. Its winding equals the sum of one quad per segment and a
// wedge per outer joint, all wound alike, so the non-zero fill is their union wherever the line
// overlaps itself, while the scan sees only the outline's edges.
void Path::AddPolyline(std::span<const Vector2> points, float width, Join join, Cap cap, bool closed) {
    float half = std::fabs(width) * 0.5f;
    if (!(half > 0.0f) || !std::isfinite(half)) return;
    std::vector<Vector2>& pts = _scratch;
    pts.clear();
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || (p - pts.back()).SqrMagnitude() > SamePointSq) pts.push_back(p);
    }
    if (closed && pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() <= SamePointSq) pts.pop_back();
    if (pts.empty()) return;
    if (pts.size() == 1) {
        if (cap == Cap::Round) AddCircle(pts[0], half);
        return;
    }
    const size_t n = pts.size();
    const bool loop = closed && n > 2;
    const size_t segments = loop ? n : n - 1;
    auto dir = [&](size_t i) { return (pts[(i + 1) % n] - pts[i]).Normalized(); };

    auto buildSide = [&](std::vector<Vector2>& side, float offset) {
        side.clear();
        for (size_t i = 0; i < segments; ++i) {
            Vector2 d = dir(i);
            if (i == 0) {
                if (loop)
                    AddJoin(side, pts[0], dir(segments - 1), d, offset, join);
                else
                    side.push_back(pts[0] + LeftNormal(d) * offset);
            } else {
                AddJoin(side, pts[i], dir(i - 1), d, offset, join);
            }
            side.push_back(pts[(i + 1) % n] + LeftNormal(d) * offset);
        }
    };
    // The sides are kept with the path, so a path rebuilt every frame allocates nothing.
    std::vector<Vector2>& left = _left;
    std::vector<Vector2>& right = _right;
    buildSide(left, half);
    buildSide(right, -half);

    const size_t first = _points.size();
    _starts.push_back(static_cast<int>(first));
    _points.insert(_points.end(), left.begin(), left.end());
    if (loop) {
        // Two loops: the right one backwards, so the band between them has winding 1.
        _starts.push_back(static_cast<int>(_points.size()));
        _points.insert(_points.end(), right.rbegin(), right.rend());
    } else {
        if (cap == Cap::Round) AddCapArc(_points, pts[n - 1], LeftNormal(dir(n - 2)), half);
        _points.insert(_points.end(), right.rbegin(), right.rend());
        if (cap == Cap::Round) AddCapArc(_points, pts[0], -LeftNormal(dir(0)), half);
    }
    // Wind like every other helper, so that unions with them work.
    float area = SignedArea2(std::span<const Vector2>(_points).subspan(first));
    if (loop) {
        // Area of two contours: sum them separately (they are one span here).
        size_t split = static_cast<size_t>(_starts.back());
        std::span<const Vector2> all(_points);
        area = SignedArea2(all.subspan(first, split - first)) + SignedArea2(all.subspan(split));
    }
    if (area < 0.0f) {
        if (loop) {
            size_t split = static_cast<size_t>(_starts.back());
            std::reverse(_points.begin() + static_cast<std::ptrdiff_t>(first),
                         _points.begin() + static_cast<std::ptrdiff_t>(split));
            std::reverse(_points.begin() + static_cast<std::ptrdiff_t>(split), _points.end());
        } else {
            std::reverse(_points.begin() + static_cast<std::ptrdiff_t>(first), _points.end());
        }
    }
}

float Path::SignedArea2(std::span<const Vector2> points) {
    float sum = 0.0f;
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

} // namespace Engine::Rendering
