#include "Engine/Rendering/Rasterizer.h"

#include "Engine/Rendering/Path.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Engine::Rendering {

namespace {

constexpr float SubWeight = 1.0f / static_cast<float>(Rasterizer::SubRows);
// Coverage below this leaves a pixel untouched (less than half a step of 8 bits).
constexpr float MinCover = 0.5f / 255.0f;

struct Rgba {
    int r, g, b;
};

float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
} // NaN -> 0

int ToByte(float v) {
    return static_cast<int>(Clamp01(v) * 255.0f + 0.5f);
}

Rgba ToRgba(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b)};
}

std::uint32_t Pack(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// x / 255 rounded, for 0 <= x <= 255 * 255.
inline int Div255(int x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Source-over with straight alpha; a is the source alpha after coverage, 1..255.
inline void Blend(std::uint32_t& pixel, int r, int g, int b, int a) {
    std::uint8_t d[4];
    std::memcpy(d, &pixel, 4);
    if (d[3] == 255) {
        int ia = 255 - a;
        pixel = Pack(Div255(r * a + d[0] * ia), Div255(g * a + d[1] * ia), Div255(b * a + d[2] * ia), 255);
        return;
    }
    int keep = Div255(d[3] * (255 - a)); // what remains of the destination's own weight
    int outA = a + keep;
    if (outA <= 0) return;
    auto mix = [&](int s, int dc) { return (s * a + dc * keep + outA / 2) / outA; };
    pixel = Pack(mix(r, d[0]), mix(g, d[1]), mix(b, d[2]), outA);
}

// Source alpha in [0, 1] after coverage; opaque results store directly.
inline void BlendCovered(std::uint32_t& pixel, int r, int g, int b, float alpha) {
    int a = static_cast<int>(alpha * 255.0f + 0.5f);
    if (a >= 255)
        pixel = Pack(r, g, b, 255);
    else if (a > 0)
        Blend(pixel, r, g, b, a);
}

constexpr float Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

Rasterizer::Rasterizer(Framebuffer& target) : _target(&target) {
    ResetClipRect();
}

void Rasterizer::SetTarget(Framebuffer& target) {
    _target = &target;
    ResetClipRect();
}

void Rasterizer::SetClipRect(PixelRect clip) {
    _clip = PixelRect::Intersect(clip, {0, 0, _target->Width(), _target->Height()});
}

void Rasterizer::ResetClipRect() {
    _clip = {0, 0, _target->Width(), _target->Height()};
}

// ---- edges -------------------------------------------------------------------------------

void Rasterizer::AddEdge(Vector2 a, Vector2 b) {
    if (a.y == b.y) return;
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    if (b.y <= static_cast<float>(_clip.y) || a.y >= static_cast<float>(_clip.Bottom())) return;
    // Crossings right of the clip only change the winding of spans that are clipped away.
    if (std::min(a.x, b.x) >= static_cast<float>(_clip.Right())) return;
    double dxdy = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
    _edges.push_back({a.x, a.y, b.y, dxdy, winding});
}

void Rasterizer::AddContourEdges(std::span<const Vector2> points, const Affine2D& transform) {
    _contour.clear();
    for (Vector2 p : points) {
        Vector2 q = transform.Apply(p);
        if (Finite(q)) _contour.push_back(q);
    }
    size_t n = _contour.size();
    if (n < 3) return;
    for (size_t i = 0; i < n; ++i)
        AddEdge(_contour[i], _contour[i + 1 == n ? 0 : i + 1]);
}

void Rasterizer::BuildEdges(const Path& path, const Affine2D& transform) {
    _edges.clear();
    for (int i = 0; i < path.ContourCount(); ++i)
        AddContourEdges(path.Contour(i), transform);
}

// ---- scan conversion ---------------------------------------------------------------------

// Calls row(y, x0, x1, cover) for every pixel row the edges touch, where cover[x] for x in
// [x0, x1) is the covered fraction of pixel (x, y) (up to rounding, so callers clamp).
template <class RowFn> void Rasterizer::Scan(RowFn&& row) {
    if (_edges.empty() || _clip.IsEmpty()) return;
    std::sort(_edges.begin(), _edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    double top = _edges.front().y0, bottom = top;
    for (const Edge& e : _edges)
        bottom = std::max(bottom, e.y1);
    int rowBegin = static_cast<int>(std::max(std::floor(top), static_cast<double>(_clip.y)));
    int rowEnd = static_cast<int>(std::min(std::ceil(bottom), static_cast<double>(_clip.Bottom())));

    const float clipLeft = static_cast<float>(_clip.x), clipRight = static_cast<float>(_clip.Right());
    _cover.assign(static_cast<size_t>(_target->Width()) + 2, 0.0f);
    float* cover = _cover.data();
    _active.clear();
    size_t next = 0;
    const size_t count = _edges.size();

    for (int y = rowBegin; y < rowEnd; ++y) {
        if (_active.empty()) {
            if (next == count) break;
            // Jump over empty rows between contours.
            if (_edges[next].y0 >= y + 1.0) {
                y = static_cast<int>(std::min(std::floor(_edges[next].y0), static_cast<double>(rowEnd))) - 1;
                continue;
            }
        }
        int spanMin = INT_MAX, spanMax = -1;
        for (int s = 0; s < SubRows; ++s) {
            const double sy = y + (s + 0.5) * (1.0 / SubRows);
            while (next < count && _edges[next].y0 <= sy)
                _active.push_back(static_cast<int>(next++));
            _crossings.clear();
            for (size_t i = 0; i < _active.size();) {
                const Edge& e = _edges[_active[i]];
                if (e.y1 <= sy) {
                    _active[i] = _active.back();
                    _active.pop_back();
                    continue;
                }
                float x = static_cast<float>(e.x0 + (sy - e.y0) * e.dxdy);
                // Clamping keeps the order of what matters and turns NaN into the left edge.
                x = x > clipLeft ? (x < clipRight ? x : clipRight) : clipLeft;
                _crossings.push_back({x, e.winding});
                ++i;
            }
            if (_crossings.empty()) continue;
            std::sort(_crossings.begin(), _crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            // Box-filtered span: partial cover at both ends, prefix-summed below.
            auto addSpan = [&](float xa, float xb) {
                if (!(xb > xa)) return;
                int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                float fa = xa - static_cast<float>(ia), fb = xb - static_cast<float>(ib);
                cover[ia] += SubWeight * (1.0f - fa);
                cover[ia + 1] += SubWeight * fa;
                cover[ib] -= SubWeight * (1.0f - fb);
                cover[ib + 1] -= SubWeight * fb;
                spanMin = std::min(spanMin, ia);
                spanMax = std::max(spanMax, ib + 1);
            };
            int winding = 0;
            float spanStart = 0.0f;
            for (const Crossing& c : _crossings) {
                int before = winding;
                winding += c.winding;
                if (before == 0 && winding != 0)
                    spanStart = c.x;
                else if (before != 0 && winding == 0)
                    addSpan(spanStart, c.x);
            }
            // Edges right of the clip were dropped, so an open span runs to the clip's edge.
            if (winding != 0) addSpan(spanStart, clipRight);
        }
        if (spanMax < spanMin) continue;
        float run = 0.0f;
        for (int x = spanMin; x <= spanMax; ++x) {
            run += cover[x];
            cover[x] = run;
        }
        row(y, spanMin, std::min(spanMax, _clip.Right()), cover);
        std::fill(cover + spanMin, cover + spanMax + 1, 0.0f);
    }
}

// ---- fills -------------------------------------------------------------------------------

void Rasterizer::BlendRowSolid(int y, int x0, int x1, const float* cover, Color color) {
    Rgba c = ToRgba(color);
    float alpha = Clamp01(color.a);
    std::uint32_t* pixels = _target->Words() + static_cast<size_t>(y) * _target->Width();
    const std::uint32_t opaque = Pack(c.r, c.g, c.b, 255);
    for (int x = x0; x < x1; ++x) {
        float k = cover[x];
        if (k < MinCover) continue;
        if (k >= 1.0f - MinCover && alpha >= 1.0f)
            pixels[x] = opaque;
        else
            BlendCovered(pixels[x], c.r, c.g, c.b, std::min(k, 1.0f) * alpha);
    }
}

void Rasterizer::FillPath(const Path& path, Color color, const Affine2D& transform) {
    if (!(color.a > 0.0f)) return;
    BuildEdges(path, transform);
    Scan([&](int y, int x0, int x1, const float* cover) { BlendRowSolid(y, x0, x1, cover, color); });
}

void Rasterizer::FillPathVerticalGradient(const Path& path, float topY, Color top, float bottomY,
                                          Color bottom, const Affine2D& transform) {
    BuildEdges(path, transform);
    const float span = bottomY - topY;
    Scan([&](int y, int x0, int x1, const float* cover) {
        float t = span != 0.0f ? Clamp01((static_cast<float>(y) + 0.5f - topY) / span) : 0.0f;
        Color c = Color::Lerp(top, bottom, t);
        float alpha = Clamp01(c.a);
        if (!(alpha > 0.0f)) return;
        std::uint32_t* pixels = _target->Words() + static_cast<size_t>(y) * _target->Width();
        const float* dither = Bayer4[y & 3];
        for (int x = x0; x < x1; ++x) {
            float k = cover[x];
            if (k < MinCover) continue;
            // Ordered dither of under one step hides the 8-bit bands of a long soft gradient.
            float d = (dither[x & 3] - 7.5f) * (1.0f / (16.0f * 255.0f));
            int r = ToByte(c.r + d), g = ToByte(c.g + d), b = ToByte(c.b + d);
            BlendCovered(pixels[x], r, g, b, std::min(k, 1.0f) * alpha);
        }
    });
}

void Rasterizer::FillVerticalGradient(float topY, Color top, float bottomY, Color bottom) {
    Path box;
    box.AddBox({_clip.x + _clip.width * 0.5f, _clip.y + _clip.height * 0.5f},
               {static_cast<float>(_clip.width), static_cast<float>(_clip.height)});
    FillPathVerticalGradient(box, topY, top, bottomY, bottom);
}

void Rasterizer::FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices, Color color,
                               const Affine2D& transform) {
    Path mesh;
    mesh.AddTriangles(vertices, indices);
    FillPath(mesh, color, transform);
}

void Rasterizer::FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                               std::span<const Color> vertexColors, Color tint, const Affine2D& transform) {
    if (vertexColors.size() != vertices.size()) {
        FillTriangles(vertices, indices, tint, transform);
        return;
    }
    // Bounds of the finite vertices, within the clip: the area the triangles accumulate into.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    _contour.clear();
    for (Vector2 v : vertices) {
        Vector2 p = transform.Apply(v);
        _contour.push_back(p);
        if (!Finite(p)) continue;
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    if (!(minX <= maxX)) return;
    auto toInt = [](float v, int lo, int hi) {
        return static_cast<int>(
            std::clamp(static_cast<double>(v), static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int bx0 = toInt(std::floor(minX), _clip.x, _clip.Right());
    const int bx1 = toInt(std::ceil(maxX) + 1.0f, _clip.x, _clip.Right());
    const int by0 = toInt(std::floor(minY), _clip.y, _clip.Bottom());
    const int by1 = toInt(std::ceil(maxY) + 1.0f, _clip.y, _clip.Bottom());
    const int bw = bx1 - bx0, bh = by1 - by0;
    if (bw <= 0 || bh <= 0) return;
    // Five floats per pixel: coverage, then colour times coverage. Coverage of triangles that
    // share an edge adds up to exactly the union's, so a mesh shows no seams.
    _accum.assign(static_cast<size_t>(bw) * bh * 5, 0.0f);
    const std::vector<Vector2>& screen = _contour; // Scan leaves it alone
    const int count = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
        Vector2 a = screen[i0], b = screen[i1], c = screen[i2];
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        float area = Vector2::Cross(b - a, c - a);
        if (!(std::fabs(area) > 0.0f)) continue;
        _edges.clear();
        if (area > 0.0f) {
            AddEdge(a, b), AddEdge(b, c), AddEdge(c, a);
        } else {
            AddEdge(a, c), AddEdge(c, b), AddEdge(b, a);
        }
        Color ca = vertexColors[i0] * tint, cb = vertexColors[i1] * tint, cc = vertexColors[i2] * tint;
        Scan([&](int y, int x0, int x1, const float* cover) {
            float py = static_cast<float>(y) + 0.5f;
            float* acc = _accum.data() + (static_cast<size_t>(y - by0) * bw) * 5;
            for (int x = std::max(x0, bx0); x < std::min(x1, bx1); ++x) {
                float k = Clamp01(cover[x]);
                if (k <= 0.0f) continue;
                // Barycentric weights at the pixel centre, held inside the triangle for edge pixels.
                Vector2 p = {static_cast<float>(x) + 0.5f, py};
                float wb = Clamp01(Vector2::Cross(p - a, c - a) / Vector2::Cross(b - a, c - a));
                float wc = Clamp01(Vector2::Cross(b - a, p - a) / Vector2::Cross(b - a, c - a));
                float sum = wb + wc;
                if (sum > 1.0f) wb /= sum, wc /= sum;
                Color col = ca * (1.0f - wb - wc) + cb * wb + cc * wc;
                float* px = acc + static_cast<size_t>(x - bx0) * 5;
                px[0] += k;
                px[1] += k * col.r, px[2] += k * col.g, px[3] += k * col.b, px[4] += k * col.a;
            }
        });
    }
    for (int y = by0; y < by1; ++y) {
        std::uint32_t* pixels = _target->Words() + static_cast<size_t>(y) * _target->Width();
        const float* acc = _accum.data() + static_cast<size_t>(y - by0) * bw * 5;
        for (int x = bx0; x < bx1; ++x, acc += 5) {
            float k = acc[0];
            if (k < MinCover) continue;
            float inv = 1.0f / k;
            float alpha = Clamp01(acc[4] * inv) * std::min(k, 1.0f);
            BlendCovered(pixels[x], ToByte(acc[1] * inv), ToByte(acc[2] * inv), ToByte(acc[3] * inv), alpha);
        }
    }
}

void Rasterizer::FillMask(int x, int y, int width, int height, const std::uint8_t* mask, int stride,
                          Color color) {
    if (!mask || width <= 0 || height <= 0) return;
    PixelRect area = PixelRect::Intersect({x, y, width, height}, _clip);
    if (area.IsEmpty()) return;
    Rgba c = ToRgba(color);
    float alpha = Clamp01(color.a) * (1.0f / 255.0f);
    for (int py = area.y; py < area.Bottom(); ++py) {
        const std::uint8_t* m = mask + static_cast<size_t>(py - y) * stride;
        std::uint32_t* pixels = _target->Words() + static_cast<size_t>(py) * _target->Width();
        for (int px = area.x; px < area.Right(); ++px) {
            int k = m[px - x];
            if (k != 0) BlendCovered(pixels[px], c.r, c.g, c.b, static_cast<float>(k) * alpha);
        }
    }
}

} // namespace Engine::Rendering
