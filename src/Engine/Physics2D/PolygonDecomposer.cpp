#include "Engine/Physics2D/PolygonDecomposer.h"

#include "Engine/Core/Debug.h"

#include <box2d/b2_common.h>
#include <box2d/b2_math.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

namespace Engine {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works on integers: 1e-5 m is far below anything Box2D can tell apart.
constexpr double kIntPerUnit = 1e5;
// Differences of coordinates up to kMaxCoordinate * kIntPerUnit (< 2^47) multiply exactly in 128 bits.
using Wide = __int128;

// Each level of hole splitting removes every hole it cuts; more levels only guard against surprises.
constexpr int kMaxSplitDepth = 8;

// Work of one decomposition: points handed to Clipper plus vertices visited by ear tests. Random
// self-crossing paths make rings with thousands of vertices and holes; past the bound the holes left
// are filled and rings left untriangulated (with a warning) instead of running on for seconds.
thread_local std::uint64_t tWork = 0;
thread_local bool tWarned = false;
bool OverBudget() {
    if (tWork <= PolygonDecomposer::kWorkBound) return false;
    if (!tWarned)
        Debug::LogWarning("PolygonDecomposer: work bound reached; holes still open are filled and rings "
                          "still untriangulated left out");
    tWarned = true;
    return true;
}

Wide Cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    return Wide(a.X - o.X) * Wide(b.Y - o.Y) - Wide(a.Y - o.Y) * Wide(b.X - o.X);
}

// ---- Box2D's own checks -------------------------------------------------------------------------

struct Box2DHull {
    std::array<b2Vec2, b2_maxPolygonVertices> vertices;
    int count = 0;
    float area = 0.0f;
};

// Mirrors b2PolygonShape::Set and b2PolygonShape::ComputeMass of Box2D 2.4.1 statement by statement,
// in the same single-precision operations, so that its verdict is the library's: nullopt exactly
// where Set or ComputeMass would assert.
std::optional<Box2DHull> HullAsBox2D(std::span<const Vector2> points) {
    const int count = static_cast<int>(points.size());
    if (count < 3 || count > b2_maxPolygonVertices) return std::nullopt;
    for (const Vector2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;

    // Welding.
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        b2Vec2 v(points[i].x, points[i].y);
        bool unique = true;
        for (int j = 0; j < n; ++j) {
            if (b2DistanceSquared(v, ps[j]) < ((0.5f * b2_linearSlop) * (0.5f * b2_linearSlop))) {
                unique = false;
                break;
            }
        }
        if (unique) ps[n++] = v;
    }
    if (n < 3) return std::nullopt;

    // Gift wrapping from the rightmost point.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        if (m >= b2_maxPolygonVertices) return std::nullopt;
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            if (c < 0.0f) ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return std::nullopt;

    Box2DHull result;
    result.count = m;
    for (int i = 0; i < m; ++i)
        result.vertices[i] = ps[hull[i]];

    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = result.vertices[i + 1 < m ? i + 1 : 0] - result.vertices[i];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return std::nullopt;
    }

    // Area as the centroid and the mass computation accumulate it.
    const b2Vec2 s = result.vertices[0];
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        b2Vec2 p1 = result.vertices[0] - s;
        b2Vec2 p2 = result.vertices[i] - s;
        b2Vec2 p3 = i + 1 < m ? result.vertices[i + 1] - s : result.vertices[0] - s;
        float d = b2Cross(p2 - p1, p3 - p1);
        area += 0.5f * d;
    }
    if (!(area > b2_epsilon)) return std::nullopt;
    result.area = area;
    return result;
}

// ---- Input clean-up -----------------------------------------------------------------------------

// Appends a point, first dropping the last one while it is collinear with its neighbours. Whether
// the path runs straight on or turns back there, the winding number it gives every point of the
// plane stays the same, so this is exact; the drawn line's outline shrinks by more than half.
void AppendExact(Path& path, const IntPoint& p) {
    if (!path.empty() && path.back() == p) return;
    while (path.size() >= 2 && Cross(path[path.size() - 2], path.back(), p) == 0) {
        path.pop_back();
        if (path.back() == p) return;
    }
    path.push_back(p);
}

// The same clean-up across the seam where the path closes.
void CloseExact(Path& path) {
    std::size_t first = 0;
    for (bool changed = true; changed && path.size() - first >= 3;) {
        changed = false;
        const std::size_t n = path.size();
        if (path[n - 1] == path[first] || Cross(path[n - 2], path[n - 1], path[first]) == 0) {
            path.pop_back();
            changed = true;
        } else if (Cross(path[n - 1], path[first], path[first + 1]) == 0) {
            ++first;
            changed = true;
        }
    }
    path.erase(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(first));
}

Paths ToIntegerPaths(std::span<const std::span<const Vector2>> paths, float scale) {
    Paths result;
    int dropped = 0;
    for (std::span<const Vector2> path : paths) {
        Path out;
        out.reserve(path.size());
        for (const Vector2& p : path) {
            const double x = static_cast<double>(p.x) * scale;
            const double y = static_cast<double>(p.y) * scale;
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > PolygonDecomposer::kMaxCoordinate ||
                std::fabs(y) > PolygonDecomposer::kMaxCoordinate) {
                ++dropped;
                continue;
            }
            AppendExact(out, IntPoint(static_cast<cInt>(std::llround(x * kIntPerUnit)),
                                      static_cast<cInt>(std::llround(y * kIntPerUnit))));
        }
        CloseExact(out);
        if (out.size() >= 3) result.push_back(std::move(out));
    }
    if (dropped > 0)
        Debug::LogError("PolygonDecomposer: dropped " + std::to_string(dropped) +
                        " points that are not finite or lie beyond 1e9");
    return result;
}

// ---- Overlapping edges --------------------------------------------------------------------------

struct Line {
    cInt ux, uy; // reduced direction, pointing right (or up when vertical)
    Wide offset;
    bool operator==(const Line&) const = default;
};

bool operator<(const Line& l, const Line& m) {
    if (l.ux != m.ux) return l.ux < m.ux;
    if (l.uy != m.uy) return l.uy < m.uy;
    return l.offset < m.offset;
}

bool Before(const IntPoint& p, const IntPoint& q) {
    return p.X < q.X || (p.X == q.X && p.Y < q.Y);
}

// Binary GCD: no divisions, which matters with an outline's thousands of edges.
cInt Gcd(std::uint64_t u, std::uint64_t v) {
    if (u == 0) return static_cast<cInt>(v);
    if (v == 0) return static_cast<cInt>(u);
    const int shift = std::countr_zero(u | v);
    u >>= std::countr_zero(u);
    do {
        v >>= std::countr_zero(v);
        if (u > v) std::swap(u, v);
        v -= u;
    } while (v != 0);
    return static_cast<cInt>(u << shift);
}

Line LineThrough(const IntPoint& a, const IntPoint& b) {
    cInt ux = b.X - a.X, uy = b.Y - a.Y;
    const cInt g =
        Gcd(static_cast<std::uint64_t>(ux < 0 ? -ux : ux), static_cast<std::uint64_t>(uy < 0 ? -uy : uy));
    ux /= g;
    uy /= g;
    if (ux < 0 || (ux == 0 && uy < 0)) ux = -ux, uy = -uy;
    return {ux, uy, Wide(ux) * a.Y - Wide(uy) * a.X};
}

// Clipper 1 miscounts the winding where edges overlap in opposite directions, and the outline of a
// drawn line runs back over itself all along. So edges on a common line are netted out first: the
// winding number of every point of the plane stays the same. What is left is linked up into closed
// paths again (every point is left as often as it is reached, so each walk returns to its start).
Paths NetOverlaps(Paths paths) {
    struct Directed {
        IntPoint a, b;
    };
    std::vector<Directed> edges;
    std::vector<std::pair<Line, std::size_t>> byLine;
    for (const Path& path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const IntPoint &a = path[i], &b = path[(i + 1) % path.size()];
            if (a == b) continue;
            byLine.emplace_back(LineThrough(a, b), edges.size());
            edges.push_back({a, b});
        }
    }
    // Sorting groups the edges of each line (in path order); the lines are then taken in the order
    // they first appear.
    std::sort(byLine.begin(), byLine.end(), [](const auto& u, const auto& v) {
        return u.first < v.first || (u.first == v.first && u.second < v.second);
    });
    std::vector<std::pair<std::size_t, std::size_t>> lines; // [begin, end) in byLine
    bool overlaps = false;
    for (std::size_t i = 0; i < byLine.size();) {
        std::size_t j = i + 1;
        while (j < byLine.size() && byLine[j].first == byLine[i].first)
            ++j;
        overlaps |= j - i > 1;
        lines.emplace_back(i, j);
        i = j;
    }
    if (!overlaps) return paths;
    std::sort(lines.begin(), lines.end(),
              [&](const auto& u, const auto& v) { return byLine[u.first].second < byLine[v.first].second; });

    std::vector<Directed> kept;
    kept.reserve(edges.size());
    std::vector<IntPoint> stops;
    std::vector<int> net;
    for (const auto& [begin, end] : lines) {
        const std::span<const std::pair<Line, std::size_t>> line(byLine.data() + begin, end - begin);
        if (line.size() == 1) {
            kept.push_back(edges[line[0].second]);
            continue;
        }
        const bool vertical = edges[line[0].second].a.X == edges[line[0].second].b.X;
        auto along = [&](const IntPoint& p) { return vertical ? p.Y : p.X; };
        stops.clear();
        for (const auto& [l, e] : line) {
            stops.push_back(edges[e].a);
            stops.push_back(edges[e].b);
        }
        std::sort(stops.begin(), stops.end(),
                  [&](const IntPoint& p, const IntPoint& q) { return along(p) < along(q); });
        stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
        net.assign(stops.size(), 0);
        auto stop = [&](const IntPoint& p) {
            return std::lower_bound(
                       stops.begin(), stops.end(), p,
                       [&](const IntPoint& q, const IntPoint& v) { return along(q) < along(v); }) -
                   stops.begin();
        };
        for (const auto& [l, e] : line) {
            const auto from = stop(edges[e].a), to = stop(edges[e].b);
            net[std::min(from, to)] += from < to ? 1 : -1;
            net[std::max(from, to)] -= from < to ? 1 : -1;
        }
        int count = 0;
        std::size_t runStart = 0;
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            const int before = count;
            count += net[k];
            if (k > 0 && count == before) continue;
            if (k > 0 && before != 0)
                for (int c = 0; c < std::abs(before); ++c)
                    kept.push_back(before > 0 ? Directed{stops[runStart], stops[k]}
                                              : Directed{stops[k], stops[runStart]});
            runStart = k;
        }
        const std::size_t last = stops.size() - 1;
        if (count != 0)
            for (int c = 0; c < std::abs(count); ++c)
                kept.push_back(count > 0 ? Directed{stops[runStart], stops[last]}
                                         : Directed{stops[last], stops[runStart]});
    }

    // Edges by their start, each point's in the order they were kept; a walk leaves a point by the
    // first of its edges not yet used.
    std::vector<std::size_t> leaving(kept.size());
    std::iota(leaving.begin(), leaving.end(), std::size_t{0});
    std::sort(leaving.begin(), leaving.end(), [&](std::size_t u, std::size_t v) {
        return Before(kept[u].a, kept[v].a) || (kept[u].a == kept[v].a && u < v);
    });
    std::vector<std::size_t> cursor(kept.size());
    std::iota(cursor.begin(), cursor.end(), std::size_t{0});
    std::vector<bool> used(kept.size(), false);
    Paths result;
    for (std::size_t first = 0; first < kept.size(); ++first) {
        if (used[first]) continue;
        Path path;
        std::size_t e = first;
        for (;;) {
            used[e] = true;
            AppendExact(path, kept[e].a);
            if (kept[e].b == kept[first].a) break;
            const IntPoint& p = kept[e].b;
            const auto group =
                std::lower_bound(leaving.begin(), leaving.end(), p,
                                 [&](std::size_t f, const IntPoint& q) { return Before(kept[f].a, q); });
            std::size_t& at = cursor[static_cast<std::size_t>(group - leaving.begin())];
            while (at < leaving.size() && kept[leaving[at]].a == p && used[leaving[at]])
                ++at;
            if (at >= leaving.size() || kept[leaving[at]].a != p)
                break; // cannot happen for closed input; stop rather than loop
            e = leaving[at++];
        }
        CloseExact(path);
        if (path.size() >= 3) result.push_back(std::move(path));
    }
    return result;
}

// Strictly simple output from Clipper costs time quadratic in the ring size, so rings are taken as
// they come (they may touch themselves at a vertex) and split at those points here.
// Below this many points Clipper is cheap and is used as it comes, which keeps the order of the
// pieces (Box2D's solver follows it) the one the stages were tuned with; the shortcuts below give
// the same pieces in another order.
constexpr std::size_t kShortcutPoints = 1024;

std::size_t PointCount(const Paths& paths) {
    std::size_t n = 0;
    for (const Path& path : paths)
        n += path.size();
    return n;
}

void TurnQuarter(Paths& paths) {
    for (Path& path : paths)
        for (IntPoint& p : path)
            p = IntPoint(-p.Y, p.X);
}

// Clipper sweeps along y and keeps every edge spanning the current y in one list, which it walks at
// each step: a wide flat shape such as a level drawn line has hundreds there. Large input of that
// kind is given a quarter turn first (exact on the integer grid) and the result turned back.
bool Fill(const Paths& subject, const Paths* clip, Paths& result) {
    cInt left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    std::size_t points = 0;
    for (const Path& path : subject) {
        points += path.size();
        for (const IntPoint& p : path) {
            left = any ? std::min(left, p.X) : p.X;
            right = any ? std::max(right, p.X) : p.X;
            top = any ? std::min(top, p.Y) : p.Y;
            bottom = any ? std::max(bottom, p.Y) : p.Y;
            any = true;
        }
    }
    tWork += points;
    const bool turn = right - left > bottom - top && points >= kShortcutPoints;
    ClipperLib::Clipper clipper;
    try {
        if (turn) {
            Paths turned = subject;
            TurnQuarter(turned);
            clipper.AddPaths(turned, ClipperLib::ptSubject, true);
            if (clip) {
                turned = *clip;
                TurnQuarter(turned);
                clipper.AddPaths(turned, ClipperLib::ptClip, true);
            }
        } else {
            clipper.AddPaths(subject, ClipperLib::ptSubject, true);
            if (clip) clipper.AddPaths(*clip, ClipperLib::ptClip, true);
        }
        if (!clipper.Execute(clip ? ClipperLib::ctIntersection : ClipperLib::ctUnion, result,
                             ClipperLib::pftNonZero, ClipperLib::pftNonZero))
            return false;
    } catch (const ClipperLib::clipperException& e) {
        Debug::LogError(std::string("PolygonDecomposer: Clipper failed: ") + e.what());
        return false;
    }
    if (turn)
        for (Path& path : result)
            for (IntPoint& p : path)
                p = IntPoint(p.Y, -p.X);
    return true;
}

Wide Dot(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    return Wide(a.X - o.X) * Wide(b.X - o.X) + Wide(a.Y - o.Y) * Wide(b.Y - o.Y);
}

// Clipper's rings may touch themselves: pass a point twice, or pass one of their vertices along an
// edge. Clipper rounds the points it computes, so a vertex meant to lie on an edge may miss it by a
// fraction of a unit and the ring then crosses itself by a hair. Edges that pass within one unit
// of a vertex are routed through it, which turns both kinds into the first.
// False when no edge needs it (`out` is then left alone).
bool WithTouchingVertices(const Path& ring, Path& out) {
    constexpr cInt kReach = 1;
    const std::size_t n = ring.size();
    thread_local std::vector<std::size_t> byX;
    byX.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        byX[i] = i;
    std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return ring[a].X < ring[b].X; });
    thread_local std::vector<std::pair<std::size_t, std::size_t>> inserts; // (edge, vertex)
    inserts.clear();
    for (std::size_t e = 0; e < n; ++e) {
        const IntPoint &a = ring[e], &b = ring[(e + 1) % n];
        const cInt minX = std::min(a.X, b.X) - kReach, maxX = std::max(a.X, b.X) + kReach;
        const cInt minY = std::min(a.Y, b.Y) - kReach, maxY = std::max(a.Y, b.Y) + kReach;
        const Wide length2 = Dot(a, b, b);
        auto it = std::lower_bound(byX.begin(), byX.end(), minX,
                                   [&](std::size_t i, cInt x) { return ring[i].X < x; });
        for (; it != byX.end() && ring[*it].X <= maxX; ++it) {
            const IntPoint& p = ring[*it];
            if (p.Y < minY || p.Y > maxY || p == a || p == b) continue;
            const Wide along = Dot(a, b, p);
            if (along <= 0 || along >= length2) continue;
            const long double off = static_cast<long double>(Cross(a, b, p));
            if (off * off > static_cast<long double>(length2) * kReach * kReach) continue;
            inserts.emplace_back(e, *it);
        }
    }
    if (inserts.empty()) return false;
    std::sort(inserts.begin(), inserts.end(), [&](const auto& u, const auto& v) {
        if (u.first != v.first) return u.first < v.first;
        const IntPoint &a = ring[u.first], &b = ring[(u.first + 1) % n];
        return Dot(a, b, ring[u.second]) < Dot(a, b, ring[v.second]);
    });
    out.clear();
    out.reserve(n + inserts.size());
    std::size_t k = 0;
    for (std::size_t e = 0; e < n; ++e) {
        out.push_back(ring[e]);
        for (; k < inserts.size() && inserts[k].first == e; ++k)
            if (out.back() != ring[inserts[k].second]) out.push_back(ring[inserts[k].second]);
    }
    return true;
}

// A loop may run straight on or turn back at the point where it was cut off.
void PushCleaned(std::span<const IntPoint> loop, Paths& out) {
    Path clean;
    clean.reserve(loop.size());
    for (const IntPoint& p : loop)
        AppendExact(clean, p);
    CloseExact(clean);
    if (clean.size() >= 3) out.push_back(std::move(clean));
}

// Cuts a ring that touches itself into loops that pass no point twice. They keep the ring's edges,
// so every point of the plane keeps its winding number; since the ring never crosses itself, each
// loop is simple: an outer (counter-clockwise) or a hole (clockwise), possibly touching others.
void SplitAtRepeats(const Path& touching, Paths& out) {
    // Most rings are a handful of points: a direct look for a repeat is cheaper than numbering them.
    constexpr std::size_t kSmallRing = 16;
    if (touching.size() <= kSmallRing) {
        bool repeats = false;
        for (std::size_t i = 0; i < touching.size() && !repeats; ++i)
            for (std::size_t j = i + 1; j < touching.size() && !repeats; ++j)
                repeats = touching[i] == touching[j];
        if (!repeats) return PushCleaned(touching, out);
    }
    // Each distinct point gets a number, so that where it sits on the stack is an array look-up.
    thread_local std::vector<std::size_t> order, id, at, stackIds;
    thread_local Path stack;
    order.resize(touching.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t u, std::size_t v) {
        return Before(touching[u], touching[v]) || (touching[u] == touching[v] && u < v);
    });
    id.resize(touching.size());
    std::size_t ids = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && touching[order[k]] != touching[order[k - 1]]) ++ids;
        id[order[k]] = ids;
    }
    if (ids + 1 == touching.size()) return PushCleaned(touching, out);

    constexpr std::size_t kAbsent = SIZE_MAX;
    at.assign(ids + 1, kAbsent);
    stack.clear();
    stackIds.clear();
    stack.reserve(touching.size());
    stackIds.reserve(touching.size());
    for (std::size_t i = 0; i < touching.size(); ++i) {
        const std::size_t k = at[id[i]];
        if (k == kAbsent) {
            at[id[i]] = stack.size();
            stack.push_back(touching[i]);
            stackIds.push_back(id[i]);
            continue;
        }
        if (stack.size() - k >= 3) PushCleaned(std::span(stack).subspan(k), out);
        for (std::size_t j = k + 1; j < stack.size(); ++j)
            at[stackIds[j]] = kAbsent;
        stack.resize(k + 1);
        stackIds.resize(k + 1);
    }
    if (stack.size() >= 3) PushCleaned(stack, out);
}

void SplitAtPinches(const Path& ring, Paths& out) {
    thread_local Path routed;
    SplitAtRepeats(WithTouchingVertices(ring, routed) ? routed : ring, out);
}

// The non-zero fill of `subject` (within `clip`) as simple rings: counter-clockwise outers and
// clockwise holes.
bool FillSimple(const Paths& subject, const Paths* clip, Paths& rings) {
    Paths filled;
    if (!Fill(subject, clip, filled)) return false;
    for (const Path& ring : filled)
        SplitAtPinches(ring, rings);
    return true;
}

// ---- Holes --------------------------------------------------------------------------------------

void Extend(ClipperLib::IntRect& r, const Path& path) {
    for (const IntPoint& p : path) {
        r.left = std::min(r.left, p.X);
        r.right = std::max(r.right, p.X);
        r.top = std::min(r.top, p.Y);
        r.bottom = std::max(r.bottom, p.Y);
    }
}

ClipperLib::IntRect Bounds(const Path& path) {
    ClipperLib::IntRect r{path[0].X, path[0].Y, path[0].X, path[0].Y};
    Extend(r, path);
    return r;
}

ClipperLib::IntRect Bounds(const Paths& paths) {
    ClipperLib::IntRect r = Bounds(paths[0]);
    for (const Path& path : paths)
        Extend(r, path);
    return r;
}

// Fewest cut positions such that each span (lo, hi) has one strictly inside. A cut that passes close
// to a vertex leaves a sliver along its whole length, so each cut goes in the middle of the widest
// gap between vertex coordinates (`coordinates`, sorted) within what its spans have in common.
std::vector<cInt> Stab(std::vector<std::pair<cInt, cInt>> spans, const std::vector<cInt>& coordinates) {
    std::vector<cInt> cuts;
    auto place = [&](cInt lo, cInt hi) {
        cInt gapLo = lo, gapHi = lo;
        cInt last = lo;
        for (auto it = std::upper_bound(coordinates.begin(), coordinates.end(), lo);; ++it) {
            const cInt at = it != coordinates.end() && *it < hi ? *it : hi;
            if (at - last > gapHi - gapLo) {
                gapLo = last;
                gapHi = at;
            }
            if (at == hi) break;
            last = at;
        }
        if (gapHi - gapLo < 2) gapLo = lo, gapHi = hi;
        cuts.push_back(gapLo + (gapHi - gapLo) / 2);
    };
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    cInt lo = 0, hi = 0;
    bool open = false;
    for (const auto& [spanLo, spanHi] : spans) {
        if (open && std::max(lo, spanLo) + 1 < hi) {
            lo = std::max(lo, spanLo);
            continue;
        }
        if (open) place(lo, hi);
        lo = spanLo;
        hi = spanHi;
        open = true;
    }
    if (open) place(lo, hi);
    return cuts;
}

// Point-in-ring test on coordinates taken six times over, so that the centroid of a triangle and
// the midpoint of two vertices are exact: 1 inside, 0 outside, -1 on the boundary.
int PointInRing6(const IntPoint& p, const Path& ring) {
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint a(ring[i].X * 6, ring[i].Y * 6), b(ring[(i + 1) % n].X * 6, ring[(i + 1) % n].Y * 6);
        if (a == p) return -1;
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            const Wide c = Cross(a, b, p);
            if (c == 0) return -1;
            if ((c > 0) == (b.Y > a.Y)) inside = !inside;
        } else if (a.Y == p.Y && b.Y == p.Y && std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X)) {
            return -1;
        }
    }
    return inside ? 1 : 0;
}

// A point strictly inside a simple ring (without collinear vertices), six times over. Next to the
// lowest-left vertex v the ring is convex; its neighbours' triangle holds the centroid unless other
// vertices lie in it, and then the midpoint between v and the one nearest v across the triangle is
// inside.
IntPoint InteriorPoint6(const Path& ring) {
    const std::size_t n = ring.size();
    std::size_t i = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (ring[k].X < ring[i].X || (ring[k].X == ring[i].X && ring[k].Y < ring[i].Y)) i = k;
    const IntPoint &a = ring[(i + n - 1) % n], &v = ring[i], &b = ring[(i + 1) % n];
    const bool ccw = Cross(a, v, b) > 0;
    auto side = [&](const IntPoint& o, const IntPoint& d, const IntPoint& q) {
        const Wide c = Cross(o, d, q);
        return ccw ? c >= 0 : c <= 0;
    };
    const IntPoint* nearest = nullptr;
    Wide farthest = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const IntPoint& q = ring[k];
        if (q == a || q == v || q == b || !side(a, v, q) || !side(v, b, q) || !side(b, a, q)) continue;
        const Wide c = Cross(a, b, q);
        const Wide distance = c < 0 ? -c : c;
        if (distance > farthest) {
            farthest = distance;
            nearest = &q;
        }
    }
    if (!nearest) return IntPoint(2 * (a.X + v.X + b.X), 2 * (a.Y + v.Y + b.Y));
    return IntPoint(3 * (v.X + nearest->X), 3 * (v.Y + nearest->Y));
}

// A hole narrower on average than half a slop is filled instead: Box2D could not tell it apart, and
// cutting across a hole thinner than a unit cannot open it.
bool IsCrack(const Path& hole, double area) {
    double perimeter = 0;
    for (std::size_t i = 0; i < hole.size(); ++i) {
        const IntPoint &a = hole[i], &b = hole[(i + 1) % hole.size()];
        perimeter += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
    return 2 * area < 0.5 * b2_linearSlop * kIntPerUnit * perimeter;
}

// For each ring, the outer it belongs to: itself for an outer, the smallest outer around it for a
// hole, -1 for a hole that is dropped. Nesting is worked out here rather than taken from Clipper's
// PolyTree, which nests wrongly at times. A hole may touch its outer anywhere, even at all of its
// vertices, so it is placed by a point strictly inside it.
std::vector<int> GroupHoles(const Paths& rings) {
    thread_local std::vector<int> outers;
    thread_local std::vector<double> areas;
    thread_local std::vector<ClipperLib::IntRect> bounds;
    outers.clear();
    areas.resize(rings.size());
    bounds.resize(rings.size());
    std::vector<int> owner(rings.size(), -1);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        areas[i] = ClipperLib::Area(rings[i]);
        bounds[i] = Bounds(rings[i]);
        if (areas[i] >= 0) {
            outers.push_back(static_cast<int>(i));
            owner[i] = static_cast<int>(i);
        }
    }
    for (std::size_t h = 0; h < rings.size(); ++h) {
        if (areas[h] >= 0 || IsCrack(rings[h], -areas[h])) continue;
        const ClipperLib::IntRect& hb = bounds[h];
        const IntPoint inside = InteriorPoint6(rings[h]);
        int best = -1;
        for (const int o : outers) {
            const ClipperLib::IntRect& ob = bounds[static_cast<std::size_t>(o)];
            if (hb.left < ob.left || hb.right > ob.right || hb.top < ob.top || hb.bottom > ob.bottom)
                continue;
            if (areas[static_cast<std::size_t>(o)] < -areas[h]) continue;
            if (best >= 0 && areas[static_cast<std::size_t>(o)] >= areas[static_cast<std::size_t>(best)])
                continue;
            if (PointInRing6(inside, rings[static_cast<std::size_t>(o)]) == 1) best = o;
        }
        owner[h] = best;
    }
    return owner;
}

void SplitAtHoles(const Paths& group, int depth, std::vector<Path>& out);
void Collect(Paths rings, int depth, std::vector<Path>& out);

// Each outer in turn: alone as it is, or with its holes (in their order) cut open.
void Collect(Paths rings, int depth, std::vector<Path>& out) {
    const std::vector<int> owner = GroupHoles(rings);
    // Holes of each outer, linked in ring order.
    std::vector<int> firstHole(rings.size(), -1), nextHole(rings.size(), -1);
    for (std::size_t h = rings.size(); h-- > 0;) {
        const int o = owner[h];
        if (o < 0 || o == static_cast<int>(h)) continue;
        nextHole[h] = firstHole[static_cast<std::size_t>(o)];
        firstHole[static_cast<std::size_t>(o)] = static_cast<int>(h);
    }
    for (std::size_t o = 0; o < rings.size(); ++o) {
        if (owner[o] != static_cast<int>(o)) continue;
        if (firstHole[o] < 0) {
            out.push_back(std::move(rings[o]));
            continue;
        }
        Paths group{std::move(rings[o])};
        for (int h = firstHole[o]; h >= 0; h = nextHole[static_cast<std::size_t>(h)])
            group.push_back(std::move(rings[static_cast<std::size_t>(h)]));
        SplitAtHoles(group, depth, out);
    }
}

// Cuts `group` at `cuts` (all strictly between `from` and `to`). Every other slab is clipped out in
// one pass: slabs of the same parity never touch, so each comes back as rings of its own, and the two
// passes together give exactly the slabs one clip each would.
void Slabs(const Paths& group, std::span<const cInt> cuts, cInt from, cInt to, bool vertical,
           const ClipperLib::IntRect& b, int depth, std::vector<Path>& out) {
    if (OverBudget()) return Collect(group, kMaxSplitDepth, out);
    for (std::size_t parity = 0; parity < 2; ++parity) {
        Paths slabs;
        for (std::size_t i = parity; i <= cuts.size(); i += 2) {
            const cInt lo = i == 0 ? from : cuts[i - 1], hi = i < cuts.size() ? cuts[i] : to;
            slabs.push_back(
                vertical ? Path{{lo, b.top - 1}, {hi, b.top - 1}, {hi, b.bottom + 1}, {lo, b.bottom + 1}}
                         : Path{{b.left - 1, lo}, {b.right + 1, lo}, {b.right + 1, hi}, {b.left - 1, hi}});
        }
        if (slabs.empty()) continue;
        Paths result;
        if (FillSimple(group, &slabs, result)) Collect(std::move(result), depth + 1, out);
    }
}

// Splits an outer with its holes into simple rings without holes. A line through the inside of a
// hole joins the hole to the outside on both sides of the line, so cutting the group into slabs
// along such lines removes every hole it crosses, exactly.
void SplitAtHoles(const Paths& group, int depth, std::vector<Path>& out) {
    std::vector<std::pair<cInt, cInt>> xSpans, ySpans;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const ClipperLib::IntRect b = Bounds(group[i]);
        if (b.right - b.left >= 2)
            xSpans.emplace_back(b.left, b.right);
        else if (b.bottom - b.top >= 2)
            ySpans.emplace_back(b.top, b.bottom);
    }
    const bool vertical = !xSpans.empty();
    std::vector<cInt> coordinates;
    for (const Path& ring : group)
        for (const IntPoint& p : ring)
            coordinates.push_back(vertical ? p.X : p.Y);
    std::sort(coordinates.begin(), coordinates.end());
    const std::vector<cInt> cuts = Stab(vertical ? xSpans : ySpans, coordinates);
    if (cuts.empty() || depth >= kMaxSplitDepth) {
        // Holes left here are at most 1e-5 wide, or would not open: filling them changes nothing
        // Box2D could notice.
        if (!cuts.empty()) Debug::LogWarning("PolygonDecomposer: could not split holes; filling them");
        out.push_back(group[0]);
        return;
    }

    if (OverBudget()) {
        out.push_back(group[0]);
        return;
    }
    const ClipperLib::IntRect b = Bounds(group);
    Slabs(group, cuts, (vertical ? b.left : b.top) - 1, (vertical ? b.right : b.bottom) + 1, vertical, b,
          depth, out);
}

// ---- Triangulation ------------------------------------------------------------------------------

using Triangle = std::array<int, 3>;

bool InClosedTriangle(const IntPoint& p, const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping with exact integer predicates on a counter-clockwise simple ring. Vertices that
// become collinear with their neighbours are removed as they appear (they add no area).
void Triangulate(const Path& ring, std::vector<Triangle>& triangles) {
    const int count = static_cast<int>(ring.size());
    thread_local std::vector<int> prev, next;
    prev.resize(static_cast<std::size_t>(count));
    next.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        prev[i] = (i + count - 1) % count;
        next[i] = (i + 1) % count;
    }
    auto turn = [&](int i) { return Cross(ring[prev[i]], ring[i], ring[next[i]]); };
    auto unlink = [&](int i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
    };
    // A vertex blocks the ear a-b-c when it lies in the closed triangle; only reflex or flat vertices
    // can be the first to do so. `relaxed` lets a vertex that touches a or c pass, for rings that
    // merely touch themselves.
    auto isEar = [&](int b, bool relaxed) {
        const int a = prev[b], c = next[b];
        const IntPoint &pa = ring[a], &pb = ring[b], &pc = ring[c];
        const cInt minX = std::min({pa.X, pb.X, pc.X}), maxX = std::max({pa.X, pb.X, pc.X});
        const cInt minY = std::min({pa.Y, pb.Y, pc.Y}), maxY = std::max({pa.Y, pb.Y, pc.Y});
        for (int p = next[c]; p != a; p = next[p]) {
            ++tWork;
            const IntPoint& pp = ring[p];
            if (pp.X < minX || pp.X > maxX || pp.Y < minY || pp.Y > maxY) continue;
            if (turn(p) > 0 || !InClosedTriangle(pp, pa, pb, pc)) continue;
            if (relaxed && (pp == pa || pp == pc)) continue;
            return false;
        }
        return true;
    };

    int live = count;
    int current = 0;
    int misses = 0;
    bool relaxed = false;
    while (live > 3) {
        if (OverBudget()) return;
        const Wide t = turn(current);
        if (t == 0) {
            const int back = prev[current];
            unlink(current);
            --live;
            current = back;
            misses = 0;
            continue;
        }
        if (t > 0 && isEar(current, relaxed)) {
            triangles.push_back({prev[current], current, next[current]});
            const int back = prev[current];
            unlink(current);
            --live;
            current = back;
            misses = 0;
            relaxed = false;
            continue;
        }
        current = next[current];
        if (++misses > live) {
            if (relaxed) {
                Debug::LogError("PolygonDecomposer: ring is not simple; " + std::to_string(live) +
                                " vertices left untriangulated");
                return;
            }
            relaxed = true;
            misses = 0;
        }
    }
    if (live == 3 && turn(current) > 0) triangles.push_back({prev[current], current, next[current]});
}

// ---- Merging ------------------------------------------------------------------------------------

std::uint64_t EdgeKey(int u, int v) {
    if (u > v) std::swap(u, v);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u)) << 32) | static_cast<std::uint32_t>(v);
}

struct MergedPiece {
    std::array<int, PolygonDecomposer::kMaxVertices> vertices; // counter-clockwise ring indices
    int count = 0;
    int firstTriangle = -1; // the triangles it was merged from, linked through Merged::nextTriangle
    int lastTriangle = -1;
    std::span<const int> Vertices() const {
        return std::span(vertices.data(), static_cast<std::size_t>(count));
    }
};

struct Merged {
    std::vector<MergedPiece> pieces; // emptied ones have no vertices
    std::vector<int> nextTriangle;
};

// Hertel-Mehlhorn: drop the diagonals between triangles greedily while the union stays convex and
// within Box2D's vertex limit.
void MergeConvex(const Path& ring, const std::vector<Triangle>& triangles, Merged& merged) {
    const int count = static_cast<int>(triangles.size());
    std::vector<MergedPiece>& pieces = merged.pieces;
    pieces.assign(static_cast<std::size_t>(count), MergedPiece{});
    merged.nextTriangle.assign(static_cast<std::size_t>(count), -1);
    thread_local std::vector<int> owner;
    owner.resize(static_cast<std::size_t>(count));
    // Each triangle edge with the triangles on either side: the first to list it and the last other.
    thread_local std::vector<std::pair<std::uint64_t, int>> edges;
    edges.clear();
    edges.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        MergedPiece& piece = pieces[static_cast<std::size_t>(i)];
        std::copy(triangles[i].begin(), triangles[i].end(), piece.vertices.begin());
        piece.count = 3;
        piece.firstTriangle = piece.lastTriangle = i;
        owner[static_cast<std::size_t>(i)] = i;
        for (int k = 0; k < 3; ++k)
            edges.emplace_back(EdgeKey(triangles[i][k], triangles[i][(k + 1) % 3]), i);
    }
    std::sort(edges.begin(), edges.end());
    auto across = [&](int i, std::uint64_t key) { // the triangle sharing the edge, when i lists it first
        auto it = std::lower_bound(edges.begin(), edges.end(), std::pair<std::uint64_t, int>(key, INT_MIN));
        if (it->second != i) return -1;
        auto last = std::upper_bound(it, edges.end(), std::pair<std::uint64_t, int>(key, INT_MAX)) - 1;
        return last == it ? -1 : last->second;
    };
    auto find = [&](int i) {
        while (owner[static_cast<std::size_t>(i)] != i)
            i = owner[static_cast<std::size_t>(i)] =
                owner[static_cast<std::size_t>(owner[static_cast<std::size_t>(i)])];
        return i;
    };

    std::array<int, PolygonDecomposer::kMaxVertices> joined;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int u = triangles[i][k], v = triangles[i][(k + 1) % 3];
            const int other = across(i, EdgeKey(u, v));
            if (other < 0) continue; // a boundary edge, or visited from the other side
            const int p = find(i), q = find(other);
            if (p == q) continue;
            MergedPiece& pa = pieces[static_cast<std::size_t>(p)];
            MergedPiece& pb = pieces[static_cast<std::size_t>(q)];
            const auto& a = pa.vertices;
            const auto& b = pb.vertices;
            const int na = pa.count, nb = pb.count;
            if (na + nb - 2 > PolygonDecomposer::kMaxVertices) continue;

            // In `a` the shared edge runs x -> y, in `b` y -> x.
            int ia = 0;
            while (ia < na &&
                   !((a[ia] == u && a[(ia + 1) % na] == v) || (a[ia] == v && a[(ia + 1) % na] == u)))
                ++ia;
            if (ia == na) continue;
            const int x = a[ia], y = a[(ia + 1) % na];
            const int ib = static_cast<int>(std::find(b.begin(), b.begin() + nb, x) - b.begin());
            if (ib == nb || b[(ib + nb - 1) % nb] != y) continue;

            const int beforeX = a[(ia + na - 1) % na], afterY = a[(ia + 2) % na];
            const int afterX = b[(ib + 1) % nb], beforeY = b[(ib + nb - 2) % nb];
            if (Cross(ring[beforeX], ring[x], ring[afterX]) < 0) continue;
            if (Cross(ring[beforeY], ring[y], ring[afterY]) < 0) continue;

            int n = 0;
            for (int s = 0; s < na; ++s)
                joined[n++] = a[(ia + 1 + s) % na]; // y ... x
            for (int s = 1; s < nb - 1; ++s)
                joined[n++] = b[(ib + s) % nb]; // after x ... before y
            pa.vertices = joined;
            pa.count = n;
            merged.nextTriangle[static_cast<std::size_t>(pa.lastTriangle)] = pb.firstTriangle;
            pa.lastTriangle = pb.lastTriangle;
            pb.count = 0;
            owner[static_cast<std::size_t>(q)] = p;
        }
    }
}

// ---- Output -------------------------------------------------------------------------------------

// Box2D's hull gives up on three points that are collinear in float (it may wrap back to the start
// and assert) and leads to poor stacking on nearly collinear ones, so vertices that lie within half
// a slop of the line through their neighbours are dropped first: they only add a sliver.
constexpr double kFlatDistance = 0.5 * b2_linearSlop;

// Smallest distance between two parallel lines that hold a convex polygon between them.
double Width(std::span<const Vector2> points) {
    double width = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, length = std::hypot(ex, ey);
        double farthest = 0;
        for (const Vector2& p : points)
            farthest =
                std::max(farthest, std::fabs(ex * (double(p.y) - a.y) - ey * (double(p.x) - a.x)) / length);
        width = std::min(width, farthest);
    }
    return width;
}

int DropFlatVertices(std::array<Vector2, PolygonDecomposer::kMaxVertices>& points, int n) {
    while (n > 3) {
        int flattest = -1;
        double smallest = kFlatDistance;
        for (int i = 0; i < n; ++i) {
            const Vector2 a = points[(i + n - 1) % n], b = points[i], c = points[(i + 1) % n];
            const double ax = a.x, ay = a.y, cx = double(c.x) - ax, cy = double(c.y) - ay;
            const double length = std::hypot(cx, cy);
            const double distance = std::fabs(cx * (double(b.y) - ay) - cy * (double(b.x) - ax)) / length;
            if (length == 0 || distance < smallest) {
                smallest = length == 0 ? 0 : distance;
                flattest = i;
            }
        }
        if (flattest < 0) break;
        std::copy(points.begin() + flattest + 1, points.begin() + n, points.begin() + flattest);
        --n;
    }
    return n;
}

std::optional<ConvexPiece> ToPiece(const Path& ring, std::span<const int> indices, float minArea) {
    std::array<Vector2, PolygonDecomposer::kMaxVertices> points;
    int n = static_cast<int>(indices.size());
    for (int i = 0; i < n; ++i) {
        const IntPoint& p = ring[indices[i]];
        points[i] = {static_cast<float>(static_cast<double>(p.X) / kIntPerUnit),
                     static_cast<float>(static_cast<double>(p.Y) / kIntPerUnit)};
    }
    n = DropFlatVertices(points, n);

    // Hand out points that Box2D's hull maps onto themselves, in its order: then Set stores exactly
    // what the caller was given. A hull may still shed a point when rebuilt from itself, so repeat
    // until it stands still; each round can only remove points.
    std::optional<Box2DHull> hull = HullAsBox2D(std::span(points.data(), n));
    for (int round = 0; hull && round <= PolygonDecomposer::kMaxVertices; ++round) {
        const bool same =
            hull->count == n &&
            std::equal(points.begin(), points.begin() + n, hull->vertices.begin(),
                       [](const Vector2& p, const b2Vec2& v) { return p.x == v.x && p.y == v.y; });
        if (same) {
            if (hull->area < minArea || Width(std::span(points.data(), n)) < kFlatDistance)
                return std::nullopt;
            return ConvexPiece{std::vector<Vector2>(points.begin(), points.begin() + n)};
        }
        n = hull->count;
        for (int i = 0; i < n; ++i)
            points[i] = {hull->vertices[i].x, hull->vertices[i].y};
        hull = HullAsBox2D(std::span(points.data(), n));
    }
    return std::nullopt;
}

// A merged piece Box2D refuses is handed out as its triangles instead; only the ones Box2D refuses
// too (slivers) are lost.
void EmitPiece(const Path& ring, const MergedPiece& merged, const Merged& all,
               const std::vector<Triangle>& triangles, std::vector<ConvexPiece>& out) {
    const float minArea = PolygonDecomposer::MinPieceArea();
    if (auto piece = ToPiece(ring, merged.Vertices(), minArea)) {
        out.push_back(std::move(*piece));
        return;
    }
    if (merged.firstTriangle == merged.lastTriangle) return;
    for (int t = merged.firstTriangle; t >= 0; t = all.nextTriangle[static_cast<std::size_t>(t)])
        if (auto piece = ToPiece(ring, triangles[t], minArea)) out.push_back(std::move(*piece));
}

// Edge crossings and touches away from shared points, counted up to `limit`: Clipper's time grows with
// them, and a path of n points may cross itself n^2 / 4 times. Edges are swept by x so that far-apart ones
// are never compared.
std::size_t CountCrossings(const Paths& paths, std::size_t limit) {
    struct Edge {
        IntPoint a, b;
        cInt minX, maxX;
    };
    std::vector<Edge> edges;
    for (const Path& path : paths)
        for (std::size_t i = 0; i < path.size(); ++i) {
            const IntPoint &a = path[i], &b = path[(i + 1) % path.size()];
            edges.push_back({a, b, std::min(a.X, b.X), std::max(a.X, b.X)});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& u, const Edge& v) { return u.minX < v.minX; });
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        for (std::size_t j = i + 1; j < edges.size() && edges[j].minX <= e.maxX; ++j) {
            const Edge& f = edges[j];
            ++tWork;
            // Edges meeting at a shared point are how a path goes on (or a drawn line's outline turns
            // back on itself), not a crossing; runs over each other were netted out before.
            if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b) continue;
            const Wide d1 = Cross(e.a, e.b, f.a), d2 = Cross(e.a, e.b, f.b);
            if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) continue;
            // Edges on one line were netted into runs that meet only at their ends.
            if (d1 == 0 && d2 == 0) continue;
            const Wide d3 = Cross(f.a, f.b, e.a), d4 = Cross(f.a, f.b, e.b);
            if ((d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0)) continue;
            if (++crossings > limit) return crossings;
        }
    }
    return crossings;
}

// The fill of paths that neither cross nor touch each other away from shared points, without Clipper:
// cut at their repeated points they are simple loops, and when none lies inside another each is filled
// on its own (winding +1 or -1). A drawn line's outline is such a set of loops. False when loops nest.
bool FillTouchingLoops(const Paths& input, Paths& rings) {
    Paths loops;
    for (const Path& path : input)
        SplitAtRepeats(path, loops);
    // A loop inside another has its bounds inside the other's. Swept along the longer side of the
    // whole, only loops still open at a loop's start need a closer look: for a line, its neighbours.
    std::vector<ClipperLib::IntRect> bounds(loops.size());
    ClipperLib::IntRect all{0, 0, 0, 0};
    for (std::size_t i = 0; i < loops.size(); ++i) {
        bounds[i] = Bounds(loops[i]);
        all = i == 0 ? bounds[i] : all;
        Extend(all, loops[i]);
    }
    const bool alongX = all.right - all.left >= all.bottom - all.top;
    auto lo = [&](std::size_t i) { return alongX ? bounds[i].left : bounds[i].top; };
    auto hi = [&](std::size_t i) { return alongX ? bounds[i].right : bounds[i].bottom; };
    std::vector<std::size_t> order(loops.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lo(a) < lo(b); });
    std::vector<std::optional<IntPoint>> inside(loops.size());
    auto within = [&](std::size_t i, std::size_t j) { // loop i inside loop j
        const ClipperLib::IntRect &b = bounds[i], &o = bounds[j];
        if (o.left > b.left || o.right < b.right || o.top > b.top || o.bottom < b.bottom) return false;
        if (!inside[i]) inside[i] = InteriorPoint6(loops[i]);
        tWork += loops[j].size();
        return PointInRing6(*inside[i], loops[j]) != 0;
    };
    std::vector<std::size_t> open;
    for (const std::size_t i : order) {
        std::size_t kept = 0;
        for (const std::size_t j : open) {
            ++tWork;
            if (hi(j) < lo(i)) continue; // closed for good
            open[kept++] = j;
            // Loops starting at the same place may hold each other either way.
            if (within(i, j) || (lo(j) == lo(i) && within(j, i))) return false;
        }
        open.resize(kept);
        open.push_back(i);
    }
    for (Path& loop : loops)
        if (ClipperLib::Area(loop) < 0) std::reverse(loop.begin(), loop.end());
    rings = std::move(loops);
    return true;
}

std::vector<ConvexPiece> DecomposeAll(std::span<const std::span<const Vector2>> paths, float scale) {
    std::vector<ConvexPiece> pieces;
    tWork = 0;
    tWarned = false;
    const Paths input = NetOverlaps(ToIntegerPaths(paths, scale));
    if (input.empty()) return pieces;
    // Past this many crossings Clipper alone takes longer than the whole budget.
    const std::size_t crossings = CountCrossings(input, PolygonDecomposer::kMaxCrossings);
    if (crossings > PolygonDecomposer::kMaxCrossings) {
        Debug::LogWarning("PolygonDecomposer: path crosses itself more than " +
                          std::to_string(PolygonDecomposer::kMaxCrossings) + " times; refused");
        return pieces;
    }

    std::vector<Path> rings;
    if (crossings > 0 || PointCount(input) < kShortcutPoints || !FillTouchingLoops(input, rings)) {
        Paths filled;
        if (!FillSimple(input, nullptr, filled)) return pieces;
        rings.clear();
        Collect(std::move(filled), 0, rings);
    }

    std::vector<Triangle> triangles;
    Merged merged;
    for (Path& ring : rings) {
        triangles.clear();
        Triangulate(ring, triangles);
        MergeConvex(ring, triangles, merged);
        for (const MergedPiece& piece : merged.pieces)
            if (piece.count > 0) EmitPiece(ring, piece, merged, triangles, pieces);
    }
    return pieces;
}

} // namespace

float ConvexPiece::Area() const {
    if (points.size() < 3) return 0.0f;
    const b2Vec2 s(points[0].x, points[0].y);
    float area = 0.0f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        b2Vec2 e1 = b2Vec2(points[i].x, points[i].y) - s;
        b2Vec2 e2 = b2Vec2(points[i + 1].x, points[i + 1].y) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

std::vector<ConvexPiece> PolygonDecomposer::Decompose(std::span<const Vector2> path, float scale) {
    return DecomposeAll(std::span<const std::span<const Vector2>>(&path, 1), scale);
}

std::vector<ConvexPiece> PolygonDecomposer::Decompose(std::span<const std::vector<Vector2>> paths,
                                                      float scale) {
    std::vector<std::span<const Vector2>> spans(paths.begin(), paths.end());
    return DecomposeAll(spans, scale);
}

bool PolygonDecomposer::IsValidForBox2D(std::span<const Vector2> points) {
    return HullAsBox2D(points).has_value();
}

float PolygonDecomposer::MinPieceArea() {
    return b2_linearSlop * b2_linearSlop;
}

} // namespace Engine
