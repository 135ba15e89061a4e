#include "Engine/Rendering/Rasterizer.h"

#include "Engine/Rendering/Path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace Engine::Rendering {

namespace {

// Coverage below this leaves a pixel untouched (less than half a step of 8 bits).
constexpr float MinCover = 0.5f / 255.0f;

struct Rgba {
    int r, g, b;
};

// NaN gives 0.
float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
int ToByte(float v) {
    return static_cast<int>(Clamp01(v) * 255.0f + 0.5f);
}
int AlphaByte(float v) {
    return static_cast<int>(v * 255.0f + 0.5f);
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

// Source-over with straight alpha onto a pixel that is not opaque.
void BlendTranslucent(std::uint32_t& pixel, int r, int g, int b, int a) {
    std::uint8_t d[4];
    std::memcpy(d, &pixel, 4);
    int keep = Div255(d[3] * (255 - a)); // what remains of the destination's own weight
    int outA = a + keep;
    if (outA <= 0) return;
    auto mix = [&](int s, int dc) { return (s * a + dc * keep + outA / 2) / outA; };
    pixel = Pack(mix(r, d[0]), mix(g, d[1]), mix(b, d[2]), outA);
}

// Source-over of one colour at alpha a (1..254) onto n pixels.
void BlendRun(std::uint32_t* pixels, int n, Rgba c, int a) {
    const int ia = 255 - a;
    if constexpr (std::endian::native == std::endian::little) {
        // Two pixels at once, each channel in its own 16-bit lane (r*ia + s*a stays below 2^16):
        // red and blue in one word, green and alpha in the other. Opaque pixels are the common
        // case; others take the general path.
        constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFull, Half = 0x0080008000800080ull;
        const std::uint64_t ua = static_cast<std::uint64_t>(a), uia = static_cast<std::uint64_t>(ia);
        const std::uint64_t rb1 = static_cast<std::uint64_t>(c.r) | (static_cast<std::uint64_t>(c.b) << 16);
        const std::uint64_t ga1 = static_cast<std::uint64_t>(c.g) | (255ull << 16);
        const std::uint64_t srb = (rb1 | (rb1 << 32)) * ua, sga = (ga1 | (ga1 << 32)) * ua;
        int i = 0;
        for (; i + 1 < n; i += 2) {
            std::uint64_t p;
            std::memcpy(&p, pixels + i, 8);
            if ((p & 0xFF000000FF000000ull) != 0xFF000000FF000000ull) {
                BlendTranslucent(pixels[i], c.r, c.g, c.b, a);
                BlendTranslucent(pixels[i + 1], c.r, c.g, c.b, a);
                continue;
            }
            std::uint64_t rb = (p & Lanes) * uia + srb + Half;
            rb = ((rb + ((rb >> 8) & Lanes)) >> 8) & Lanes;
            std::uint64_t ga = ((p >> 8) & Lanes) * uia + sga + Half;
            ga = ((ga + ((ga >> 8) & Lanes)) >> 8) & Lanes;
            p = rb | (ga << 8);
            std::memcpy(pixels + i, &p, 8);
        }
        if (i == n) return;
        pixels += i;
        n -= i;
    }
    for (int i = 0; i < n; ++i) {
        std::uint8_t d[4];
        std::memcpy(d, &pixels[i], 4);
        if (d[3] != 255) {
            BlendTranslucent(pixels[i], c.r, c.g, c.b, a);
            continue;
        }
        pixels[i] =
            Pack(Div255(c.r * a + d[0] * ia), Div255(c.g * a + d[1] * ia), Div255(c.b * a + d[2] * ia), 255);
    }
}

// Stores a pattern of four pixels (by x mod 4) over [x0, x1), sixteen bytes at a time.
void StorePattern(std::uint32_t* pixels, int x0, int x1, const std::uint32_t (&pattern)[4]) {
    typedef std::uint32_t Quad __attribute__((vector_size(16)));
    int x = x0;
    for (; x < x1 && (x & 3); ++x)
        pixels[x] = pattern[x & 3];
    const Quad quad = {pattern[0], pattern[1], pattern[2], pattern[3]};
    for (; x + 3 < x1; x += 4)
        std::memcpy(pixels + x, &quad, 16);
    for (; x < x1; ++x)
        pixels[x] = pattern[x & 3];
}

// One pixel at alpha a (1..254).
inline void BlendPixel(std::uint32_t& pixel, Rgba c, int a) {
    if constexpr (std::endian::native == std::endian::little) {
        if ((pixel >> 24) == 255) {
            const std::uint32_t ua = static_cast<std::uint32_t>(a), uia = 255u - ua;
            const std::uint32_t srb =
                static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.b) << 16);
            std::uint32_t rb = (pixel & 0x00FF00FFu) * uia + srb * ua + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            std::uint32_t g = ((pixel >> 8) & 0xFFu) * uia + static_cast<std::uint32_t>(c.g) * ua + 0x80u;
            g = ((g + (g >> 8)) >> 8) & 0xFFu;
            pixel = rb | (g << 8) | 0xFF000000u;
            return;
        }
    }
    BlendRun(&pixel, 1, c, a);
}

// Turns a run handler into a cells handler that treats each pixel as a run of one.
template <class RunFn> auto EachCell(RunFn& run) {
    return [&run](int y, int x0, int x1, const float* cover) {
        for (int x = x0; x < x1; ++x)
            if (cover[x] >= MinCover) run(y, x, x + 1, cover[x]);
    };
}

// n pixels in colour c at alpha in (0, 1]: stored when opaque, blended otherwise.
inline void FillRun(std::uint32_t* pixels, int n, Rgba c, float alpha) {
    int a = AlphaByte(alpha);
    if (a >= 255) {
        const std::uint32_t word = Pack(c.r, c.g, c.b, 255);
        const std::uint32_t pattern[4] = {word, word, word, word};
        StorePattern(pixels, 0, n, pattern);
    } else if (a > 0)
        BlendRun(pixels, n, c, a);
}

constexpr float Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

Rasterizer::Rasterizer(Framebuffer& target) : _target(&target) {}

void Rasterizer::SetTarget(Framebuffer& target) {
    _target = &target;
    ResetClipRect();
}

void Rasterizer::SetClipRect(PixelRect clip) {
    _requestedClip = clip;
    _hasClip = true;
}

void Rasterizer::ResetClipRect() {
    _hasClip = false;
}

PixelRect Rasterizer::ClipRect() const {
    PixelRect whole{0, 0, _target->Width(), _target->Height()};
    return _hasClip ? PixelRect::Intersect(_requestedClip, whole) : whole;
}

// The target may have been resized since the clip was set.
void Rasterizer::UpdateClip() {
    _clip = ClipRect();
}

// ---- edges -------------------------------------------------------------------------------

void Rasterizer::AddEdge(Vector2 a, Vector2 b, int weight) {
    if (a.y == b.y || weight == 0) return;
    int winding = weight;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -weight;
    }
    if (b.y <= static_cast<float>(_clip.y) || a.y >= static_cast<float>(_clip.Bottom())) return;
    const double left = _clip.x, right = _clip.Right();
    double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    // The part right of the clip only changes pixels that are clipped away: drop it.
    if (x0 >= right && x1 >= right) return;
    auto yAt = [&](double x) { return y0 + (x - x0) * (y1 - y0) / (x1 - x0); };
    if (x0 > right || x1 > right) {
        double ym = yAt(right);
        if (x0 > right)
            x0 = right, y0 = ym;
        else
            x1 = right, y1 = ym;
    }
    // The part left of the clip still changes the winding of everything right of it: keep it as
    // a vertical edge on the clip's left side.
    auto push = [&](double xa, double ya, double xb, double yb) {
        if (!(yb > ya)) return;
        _edges.push_back({xa, ya, yb, (xb - xa) / (yb - ya), winding});
    };
    if (x0 >= left && x1 >= left) {
        push(x0, y0, x1, y1);
    } else if (x0 <= left && x1 <= left) {
        push(left, y0, left, y1);
    } else {
        double ym = yAt(left);
        if (x0 < left) {
            push(left, y0, left, ym);
            push(left, ym, x1, y1);
        } else {
            push(x0, y0, left, ym);
            push(left, ym, left, y1);
        }
    }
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
        AddEdge(_contour[i], _contour[i + 1 == n ? 0 : i + 1], 1);
}

void Rasterizer::BuildEdges(const Path& path, const Affine2D& transform) {
    UpdateClip();
    _edges.clear();
    for (int i = 0; i < path.ContourCount(); ++i)
        AddContourEdges(path.Contour(i), transform);
}

// ---- scan conversion ---------------------------------------------------------------------

namespace {
// Adds a line segment inside one pixel row (dy of its height, xa..xb across it) to the row's
// accumulation cells, so that their running sum is the signed area covered to the right of it.
// Returns the last cell written; the first is floor(min(xa, xb)).
[[gnu::always_inline]] inline int AccumulateSegment(float* acc, float xa, float xb, float dy, float winding) {
    const float d = dy * winding;
    const float xl = std::min(xa, xb), xr = std::max(xa, xb);
    // Cells start at 0, so truncation is floor (and far cheaper than a floor call).
    const int li = static_cast<int>(xl);
    const float xlFloor = static_cast<float>(li);
    const int rt = static_cast<int>(xr);
    const int ri = static_cast<float>(rt) < xr ? rt + 1 : rt;
    if (ri <= li + 1) {
        // Within one pixel: split by the mean position.
        float mid = 0.5f * (xa + xb) - xlFloor;
        acc[li] += d - d * mid;
        acc[li + 1] += d * mid;
        return li + 1;
    }
    const float s = 1.0f / (xr - xl);
    const float lf = xl - xlFloor;
    const float a0 = 0.5f * s * (1.0f - lf) * (1.0f - lf);
    const float rf = xr - static_cast<float>(ri) + 1.0f;
    const float am = 0.5f * s * rf * rf;
    acc[li] += d * a0;
    if (ri == li + 2) {
        acc[li + 1] += d * (1.0f - a0 - am);
    } else {
        const float a1 = s * (1.5f - lf);
        acc[li + 1] += d * (a1 - a0);
        const float step = d * s;
        for (int x = li + 2; x < ri - 1; ++x)
            acc[x] += step;
        const float a2 = a1 + static_cast<float>(ri - li - 3) * s;
        acc[ri - 1] += d * (1.0f - a2 - am);
    }
    acc[ri] += d * am;
    return ri;
}
} // namespace

// For each pixel row the edges touch: run(y, x0, x1, cover) for pixels [x0, x1) covered by the
// same fraction, 0 < cover <= 1, and cells(y, x0, x1, cover) for pixels the edges pass, whose
// cover[x] (0 <= cover[x] <= 1) varies.
//
// Each row's cover is the exact area its edges enclose, winding numbers added (so that a
// pixel's cover is |sum of windings over its area|), then held to 1.
template <class RunFn, class CellsFn> void Rasterizer::Scan(RunFn&& run, CellsFn&& cells) {
    if (_edges.empty() || _clip.IsEmpty()) return;
    std::sort(_edges.begin(), _edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    double bottom = _edges.front().y1;
    for (const Edge& e : _edges)
        bottom = std::max(bottom, e.y1);
    const int rowBegin =
        static_cast<int>(std::max(std::floor(_edges.front().y0), static_cast<double>(_clip.y)));
    const int rowEnd = static_cast<int>(std::min(std::ceil(bottom), static_cast<double>(_clip.Bottom())));

    const double clipLeft = _clip.x, clipRight = _clip.Right();
    const int clipEnd = _clip.Right();
    _cover.assign(static_cast<size_t>(_target->Width()) + 2, 0.0f);
    float* acc = _cover.data();
    _active.clear();
    size_t next = 0;
    const size_t count = _edges.size();

    for (int y = rowBegin; y < rowEnd; ++y) {
        const double rowTop = y, rowBottom = y + 1.0;
        if (_active.empty()) {
            if (next == count) break;
            // Jump over empty rows between contours.
            if (_edges[next].y0 >= rowBottom) {
                y = static_cast<int>(std::min(std::floor(_edges[next].y0), static_cast<double>(rowEnd))) - 1;
                continue;
            }
        }
        while (next < count && _edges[next].y0 < rowBottom)
            _active.push_back(static_cast<int>(next++));

        // Stage 1: every edge adds its signed area in this row to the cells it passes.
        _ranges.clear();
        for (size_t i = 0; i < _active.size();) {
            const Edge& e = _edges[_active[i]];
            if (e.y1 <= rowTop) {
                _active[i] = _active.back();
                _active.pop_back();
                continue;
            }
            ++i;
            const double ya = std::max(rowTop, e.y0), yb = std::min(rowBottom, e.y1);
            if (!(yb > ya)) continue;
            // Clamped for rounding only: edges were already cut to the clip.
            const float xa = static_cast<float>(std::clamp(e.x0 + (ya - e.y0) * e.dxdy, clipLeft, clipRight));
            const float xb = static_cast<float>(std::clamp(e.x0 + (yb - e.y0) * e.dxdy, clipLeft, clipRight));
            int first = static_cast<int>(std::min(xa, xb));
            int lastCell =
                AccumulateSegment(acc, xa, xb, static_cast<float>(yb - ya), static_cast<float>(e.winding));
            _ranges.push_back({first, lastCell});
        }
        if (_ranges.empty()) continue;

        // Stage 2: the running sum over the cells is the cover. Cells the edges passed go out
        // as a strip of varying cover; between them the cover holds, so those pixels go out as
        // one run. A row crosses few edges, so insertion sort suffices.
        for (size_t i = 1; i < _ranges.size(); ++i) {
            CellRange r = _ranges[i];
            size_t j = i;
            for (; j > 0 && _ranges[j - 1].first > r.first; --j)
                _ranges[j] = _ranges[j - 1];
            _ranges[j] = r;
        }
        float sum = 0.0f;
        int x = _ranges.front().first;
        auto hold = [&](int x0, int x1) {
            float k = std::min(std::fabs(sum), 1.0f);
            if (k >= MinCover && x1 > x0) run(y, x0, x1, k);
        };
        for (const CellRange& r : _ranges) {
            if (r.last < x) continue;
            if (r.first > x) {
                hold(x, std::min(r.first, clipEnd));
                x = r.first;
            }
            const int stripStart = x, stripEnd = std::min(r.last + 1, clipEnd);
            for (; x < stripEnd; ++x) {
                sum += acc[x];
                acc[x] = std::min(std::fabs(sum), 1.0f);
            }
            if (stripEnd > stripStart) {
                cells(y, stripStart, stripEnd, acc);
                std::fill(acc + stripStart, acc + stripEnd, 0.0f);
            }
            // Cells past the clip only finish the sum.
            for (; x <= r.last; ++x) {
                sum += acc[x];
                acc[x] = 0.0f;
            }
        }
        // Past the last cell the cover holds up to the clip's edge, where the edges cut away on
        // the right would have closed it.
        if (x < clipEnd) hold(x, clipEnd);
    }
}

// ---- fills -------------------------------------------------------------------------------

std::uint32_t* Rasterizer::RowPixels(int y) const {
    return _target->Words() + static_cast<size_t>(y) * _target->Width();
}

void Rasterizer::FillPath(const Path& path, Color color, const Affine2D& transform) {
    if (!(color.a > 0.0f)) return;
    BuildEdges(path, transform);
    FillEdges(color);
}

void Rasterizer::FillEdges(Color color) {
    const float alpha = Clamp01(color.a);
    const Rgba c = ToRgba(color);
    const std::uint32_t opaque = Pack(c.r, c.g, c.b, 255);
    Scan([&](int y, int x0, int x1, float cover) { FillRun(RowPixels(y) + x0, x1 - x0, c, cover * alpha); },
         [&](int y, int x0, int x1, const float* cover) {
             std::uint32_t* pixels = RowPixels(y);
             for (int x = x0; x < x1; ++x) {
                 int a = AlphaByte(cover[x] * alpha);
                 if (a >= 255)
                     pixels[x] = opaque;
                 else if (a > 0)
                     BlendPixel(pixels[x], c, a);
             }
         });
}

void Rasterizer::FillPathVerticalGradient(const Path& path, float topY, Color top, float bottomY,
                                          Color bottom, const Affine2D& transform) {
    BuildEdges(path, transform);
    const float height = bottomY - topY;
    int shadeRow = INT_MIN;
    float alpha = 0.0f;
    Rgba shades[4];
    auto run = [&](int y, int x0, int x1, float cover) {
        if (y != shadeRow) {
            shadeRow = y;
            float t = height != 0.0f ? Clamp01((static_cast<float>(y) + 0.5f - topY) / height) : 0.0f;
            Color c = Color::Lerp(top, bottom, t);
            alpha = Clamp01(c.a);
            // Ordered dither of under one step hides the 8-bit bands of a long soft gradient; the
            // pattern repeats every four pixels, so each row needs only four shades.
            for (int i = 0; i < 4; ++i) {
                float d = (Bayer4[y & 3][i] - 7.5f) * (1.0f / (16.0f * 255.0f));
                shades[i] = {ToByte(c.r + d), ToByte(c.g + d), ToByte(c.b + d)};
            }
        }
        int a = AlphaByte(cover * alpha);
        if (a <= 0) return;
        std::uint32_t* pixels = RowPixels(y);
        if (a >= 255) {
            std::uint32_t words[4];
            for (int i = 0; i < 4; ++i)
                words[i] = Pack(shades[i].r, shades[i].g, shades[i].b, 255);
            StorePattern(pixels, x0, x1, words);
        } else {
            for (int x = x0; x < x1; ++x)
                BlendPixel(pixels[x], shades[x & 3], a);
        }
    };
    Scan(run, EachCell(run));
}

void Rasterizer::FillVerticalGradient(float topY, Color top, float bottomY, Color bottom) {
    UpdateClip();
    Path box;
    box.AddBox({_clip.x + _clip.width * 0.5f, _clip.y + _clip.height * 0.5f},
               {static_cast<float>(_clip.width), static_cast<float>(_clip.height)});
    FillPathVerticalGradient(box, topY, top, bottomY, bottom);
}

namespace {
bool Before(Vector2 a, Vector2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}
} // namespace

void Rasterizer::CollectTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                                  const Affine2D& transform) {
    UpdateClip();
    _contour.clear();
    for (Vector2 v : vertices)
        _contour.push_back(transform.Apply(v));
    _triangles.clear();
    const int count = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Triangle tri{{indices[t], indices[t + 1], indices[t + 2]}, {}};
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            valid = valid && tri.index[k] >= 0 && tri.index[k] < count && Finite(_contour[tri.index[k]]);
            if (valid) tri.corner[k] = _contour[tri.index[k]];
        }
        if (!valid) continue;
        float area = Vector2::Cross(tri.corner[1] - tri.corner[0], tri.corner[2] - tri.corner[0]);
        if (!(area != 0.0f)) continue;
        if (area < 0.0f) {
            std::swap(tri.corner[1], tri.corner[2]);
            std::swap(tri.index[1], tri.index[2]);
        }
        _triangles.push_back(tri);
    }
    // A triangle drawn twice (the front and back faces of a flat mesh) would count twice at its
    // anti-aliased edges; keep one. Rotating each so its least corner comes first makes equal
    // triangles compare equal.
    for (Triangle& tri : _triangles) {
        int least = Before(tri.corner[1], tri.corner[0]) ? 1 : 0;
        if (Before(tri.corner[2], tri.corner[least])) least = 2;
        std::rotate(tri.corner, tri.corner + least, tri.corner + 3);
        std::rotate(tri.index, tri.index + least, tri.index + 3);
    }
    auto key = [](const Triangle& t) {
        return std::array<float, 6>{t.corner[0].x, t.corner[0].y, t.corner[1].x,
                                    t.corner[1].y, t.corner[2].x, t.corner[2].y};
    };
    std::sort(_triangles.begin(), _triangles.end(),
              [&](const Triangle& a, const Triangle& b) { return key(a) < key(b); });
    _triangles.erase(std::unique(_triangles.begin(), _triangles.end(),
                                 [&](const Triangle& a, const Triangle& b) { return key(a) == key(b); }),
                     _triangles.end());
}

void Rasterizer::FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices, Color color,
                               const Affine2D& transform) {
    if (!(color.a > 0.0f)) return;
    CollectTriangles(vertices, indices, transform);
    // An edge two neighbouring triangles share is walked once each way and adds nothing; dropping
    // such pairs leaves the mesh's outline, which scans far faster.
    _meshEdges.clear();
    for (const Triangle& t : _triangles) {
        for (int k = 0; k < 3; ++k) {
            Vector2 a = t.corner[k], b = t.corner[(k + 1) % 3];
            if (Before(a, b))
                _meshEdges.push_back({a, b, 1});
            else
                _meshEdges.push_back({b, a, -1});
        }
    }
    auto key = [](const MeshEdge& e) { return std::array<float, 4>{e.a.x, e.a.y, e.b.x, e.b.y}; };
    std::sort(_meshEdges.begin(), _meshEdges.end(),
              [&](const MeshEdge& l, const MeshEdge& r) { return key(l) < key(r); });
    _edges.clear();
    for (size_t i = 0; i < _meshEdges.size();) {
        size_t j = i;
        int weight = 0;
        for (; j < _meshEdges.size() && key(_meshEdges[j]) == key(_meshEdges[i]); ++j)
            weight += _meshEdges[j].weight;
        AddEdge(_meshEdges[i].a, _meshEdges[i].b, weight);
        i = j;
    }
    FillEdges(color);
}

void Rasterizer::FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                               std::span<const Color> vertexColors, Color tint, const Affine2D& transform) {
    if (vertexColors.size() != vertices.size()) {
        FillTriangles(vertices, indices, tint, transform);
        return;
    }
    CollectTriangles(vertices, indices, transform);
    if (_triangles.empty()) return;
    // The area the triangles accumulate into: their bounds, within the clip.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Triangle& t : _triangles) {
        for (Vector2 p : t.corner) {
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        }
    }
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
    for (const Triangle& t : _triangles) {
        const Vector2 a = t.corner[0], b = t.corner[1], c = t.corner[2];
        _edges.clear();
        AddEdge(a, b, 1), AddEdge(b, c, 1), AddEdge(c, a, 1);
        const Color ca = vertexColors[t.index[0]] * tint, cb = vertexColors[t.index[1]] * tint,
                    cc = vertexColors[t.index[2]] * tint;
        const float det = Vector2::Cross(b - a, c - a);
        auto run = [&](int y, int x0, int x1, float k) {
            float py = static_cast<float>(y) + 0.5f;
            float* acc = _accum.data() + (static_cast<size_t>(y - by0) * bw) * 5;
            for (int x = std::max(x0, bx0); x < std::min(x1, bx1); ++x) {
                // Barycentric weights at the pixel centre, held inside the triangle for edge pixels.
                Vector2 p = {static_cast<float>(x) + 0.5f, py};
                float wb = Clamp01(Vector2::Cross(p - a, c - a) / det);
                float wc = Clamp01(Vector2::Cross(b - a, p - a) / det);
                float sum = wb + wc;
                if (sum > 1.0f) wb /= sum, wc /= sum;
                Color col = ca * (1.0f - wb - wc) + cb * wb + cc * wc;
                float* px = acc + static_cast<size_t>(x - bx0) * 5;
                px[0] += k;
                px[1] += k * col.r, px[2] += k * col.g, px[3] += k * col.b, px[4] += k * col.a;
            }
        };
        Scan(run, EachCell(run));
    }
    for (int y = by0; y < by1; ++y) {
        std::uint32_t* pixels = RowPixels(y);
        const float* acc = _accum.data() + static_cast<size_t>(y - by0) * bw * 5;
        for (int x = bx0; x < bx1; ++x, acc += 5) {
            float k = acc[0];
            if (k < MinCover) continue;
            float inv = 1.0f / k;
            float alpha = Clamp01(acc[4] * inv) * std::min(k, 1.0f);
            FillRun(pixels + x, 1, {ToByte(acc[1] * inv), ToByte(acc[2] * inv), ToByte(acc[3] * inv)}, alpha);
        }
    }
}

void Rasterizer::FillMask(int x, int y, int width, int height, const std::uint8_t* mask, int stride,
                          Color color) {
    if (!mask || width <= 0 || height <= 0) return;
    UpdateClip();
    PixelRect area = PixelRect::Intersect({x, y, width, height}, _clip);
    if (area.IsEmpty()) return;
    Rgba c = ToRgba(color);
    float alpha = Clamp01(color.a) * (1.0f / 255.0f);
    const std::uint32_t opaque = Pack(c.r, c.g, c.b, 255);
    // Whole masks (full-screen covers) make this a per-pixel loop: the same arithmetic as a run of
    // one, without the call.
    for (int py = area.y; py < area.Bottom(); ++py) {
        const std::uint8_t* m = mask + static_cast<size_t>(py - y) * stride;
        std::uint32_t* pixels = RowPixels(py);
        for (int px = area.x; px < area.Right(); ++px) {
            int k = m[px - x];
            if (k == 0) continue;
            int a = AlphaByte(static_cast<float>(k) * alpha);
            if (a >= 255)
                pixels[px] = opaque;
            else if (a > 0)
                BlendPixel(pixels[px], c, a);
        }
    }
}

} // namespace Engine::Rendering
