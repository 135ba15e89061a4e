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

void Path::AddCircle(Vector2 center, float radius) {
    AddEllipse(center, {radius, radius});
}

void Path::AddEllipse(Vector2 center, Vector2 radii) {
    float rx = std::fabs(radii.x), ry = std::fabs(radii.y);
    int n = Segments(std::max(rx, ry), TwoPi);
    if (n < 3 || !(std::min(rx, ry) > 0.0f)) return;
    _starts.push_back(static_cast<int>(_points.size()));
    for (int i = 0; i < n; ++i) {
        float t = TwoPi * static_cast<float>(i) / static_cast<float>(n);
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
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= n; ++i) {
            float t =
                Mathf::PI * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(n));
            _points.push_back({corners[c].x + r * std::cos(t), corners[c].y + r * std::sin(t)});
        }
    }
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
    for (int i = 0; i <= n; ++i) {
        float t = startRadians + sweep * static_cast<float>(i) / static_cast<float>(n);
        _points.push_back({center.x + outer * std::cos(t), center.y + outer * std::sin(t)});
    }
    int m = inner > 0.0f ? std::max(Segments(inner, sweep), 1) : 0;
    if (m == 0) {
        _points.push_back(center);
        return;
    }
    for (int i = m; i >= 0; --i) {
        float t = startRadians + sweep * static_cast<float>(i) / static_cast<float>(m);
        _points.push_back({center.x + inner * std::cos(t), center.y + inner * std::sin(t)});
    }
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

void Path::AddPositive(std::span<const Vector2> points) {
    float area = SignedArea2(points);
    if (!(area != 0.0f)) return;
    _starts.push_back(static_cast<int>(_points.size()));
    if (area > 0.0f)
        _points.insert(_points.end(), points.begin(), points.end());
    else
        _points.insert(_points.end(), points.rbegin(), points.rend());
}

void Path::AddJoin(Vector2 p, Vector2 dirIn, Vector2 dirOut, float half, Join join) {
    float cross = Vector2::Cross(dirIn, dirOut);
    float dot = Vector2::Dot(dirIn, dirOut);
    if (dot > 0.0f && std::fabs(cross) < 1e-6f) return; // straight on: the two quads already meet
    // The gap to fill opens on the side away from the turn.
    float side = cross > 0.0f ? -1.0f : 1.0f;
    Vector2 outIn = LeftNormal(dirIn) * side, outOut = LeftNormal(dirOut) * side;
    float turn = std::fabs(std::atan2(cross, dot)) * -side;
    if (join == Join::Round) {
        float a = AngleOf(outIn);
        AddArc(p, 0.0f, half, a, a + turn);
        return;
    }
    Vector2 a = p + outIn * half, b = p + outOut * half;
    Vector2 bisector = (outIn + outOut).Normalized();
    float cosHalf = Vector2::Dot(bisector, outIn);
    constexpr float MiterLimit = 4.0f; // in half-widths
    if (cosHalf * MiterLimit >= 1.0f) {
        const Vector2 quad[4] = {p, a, p + bisector * (half / cosHalf), b};
        AddPositive(quad);
    } else {
        const Vector2 tri[3] = {p, a, b};
        AddPositive(tri);
    }
}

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
    size_t n = pts.size();
    size_t segments = closed && n > 2 ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % n];
        Vector2 off = LeftNormal((b - a).Normalized()) * half;
        const Vector2 quad[4] = {a + off, b + off, b - off, a - off};
        AddPositive(quad);
    }
    auto dir = [&](size_t i) { return (pts[(i + 1) % n] - pts[i]).Normalized(); };
    for (size_t i = 1; i < segments; ++i)
        AddJoin(pts[i], dir(i - 1), dir(i), half, join);
    if (segments == n) {
        AddJoin(pts[0], dir(n - 1), dir(0), half, join);
    } else if (cap == Cap::Round) {
        float a0 = AngleOf(LeftNormal(dir(0)));
        AddArc(pts[0], 0.0f, half, a0, a0 + Mathf::PI);
        float a1 = AngleOf(LeftNormal(dir(n - 2)));
        AddArc(pts[n - 1], 0.0f, half, a1, a1 - Mathf::PI);
    }
}

void Path::AddTriangles(std::span<const Vector2> vertices, std::span<const int> indices) {
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
        const Vector2 tri[3] = {vertices[i0], vertices[i1], vertices[i2]};
        AddPositive(tri);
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
