/*
 * Turns a polyline into a chain of boxes, either all at once or one point at a time. Both paths
 * get their corners from SectionAt and lay them out with WriteBox and WriteIndices, so box k
 * starts at vertex 24k and index 36k in either. The incremental path depends on a cross-section
 * being final once its point has a successor: it rewrites the last two boxes and keeps running
 * bounds of the final corners. That state ties one GrowingLineMesh to one line, whose points must
 * arrive in order.
 */
#include "LoomLib/GenerateMeshFromReferencePointsService.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace LoomLib {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr int kBoxVertices = 24;
constexpr int kBoxIndices = 36;

// Each quad is split along its first-to-third diagonal, except the end cap (4-7), split along 5-7.
constexpr int kBoxTriangles[kBoxIndices] = {0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,
                                            8,  10, 9,  8,  11, 10, 12, 14, 13, 12, 15, 14,
                                            16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

struct CrossSection {
    Vector3 a;
    Vector3 b;
    Vector3 aBack;
    Vector3 bBack;
};

// An end point has just one step, so its direction is that step. In between, the two steps are
// summed before normalising, so the longer one weighs more. With steps (1,0,0) and (0,1,0), lhs
// (0,0,1) and width 2, dir is about (0.71, 0.71, 0) and off about (-0.71, 0.71, 0).
CrossSection SectionAt(std::span<const Vector3> points, size_t i, Vector3 lhs, float width, float height,
                       float depth) {
    const Vector3 p = points[i];
    const Vector3 incoming = i > 0 ? p - points[i - 1] : Vector3::Zero();
    const Vector3 outgoing = i + 1 < points.size() ? points[i + 1] - p : Vector3::Zero();
    const Vector3 sum = incoming + outgoing;
    const float m = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    // Steps that cancel out, as when the line turns straight back on itself, would otherwise
    // divide by zero; with a zero direction, a and b both fall on p.
    const Vector3 dir = m > 0.00001f ? sum / m : Vector3::Zero();
    const Vector3 off = Vector3::Cross(lhs, dir) * width * 0.5f;
    const Vector3 a = p - off;
    const Vector3 b = p + off;
    return {a, b, {a.x, a.y - height, a.z - depth}, {b.x, b.y - height, b.z - depth}};
}

// Writes each of the eight corners three times, once per face that meets there, so that faces
// share no vertex. The order must stay in step with kBoxTriangles.
void WriteBox(Vector3* out, const CrossSection& s0, const CrossSection& s1) {
    const Vector3 box[kBoxVertices] = {
        s0.aBack, s0.bBack, s0.b,     s0.a,     // start cap
        s1.a,     s1.b,     s1.bBack, s1.aBack, // end cap
        s1.a,     s0.a,     s0.b,     s1.b,     // A-B face
        s1.bBack, s0.bBack, s0.aBack, s1.aBack, // A'-B' face
        s1.b,     s0.b,     s0.bBack, s1.bBack, // B side
        s0.aBack, s0.a,     s1.a,     s1.aBack, // A side
    };
    for (int k = 0; k < kBoxVertices; ++k)
        out[k] = box[k];
}

// `indices` already points at the box's own slots; only the values need the offset, so box 2 adds
// 48 to each entry.
void WriteIndices(int* indices, size_t box) {
    const int base = static_cast<int>(box) * kBoxVertices;
    for (int k = 0; k < kBoxIndices; ++k)
        indices[k] = kBoxTriangles[k] + base;
}

// The value every vertex of the box ending at point i carries.
float UvAt(size_t i, size_t n) {
    return 1.0f - std::fabs(static_cast<float>(i) / static_cast<float>(n - 1));
}

Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace

Engine::Mesh GenerateMeshFromReferencePointsService::Generate(std::span<const Vector3> points, Vector3 lhs,
                                                              float width, float height, float depth) {
    Engine::Mesh mesh;
    const size_t n = points.size();
    // Returning here also protects the unsigned n - 1 below, which would wrap round for an empty
    // span.
    if (n < 2) return mesh;

    // Sizes are known up front, so every buffer is allocated once and filled in place.
    const size_t boxes = n - 1;
    std::vector<Vector3> vertices(boxes * kBoxVertices);
    std::vector<int> triangles(boxes * kBoxIndices);
    std::vector<Vector2> uvs(boxes * kBoxVertices);

    const float last = static_cast<float>(n - 1);
    CrossSection previous = SectionAt(points, 0, lhs, width, height, depth);
    for (size_t i = 1; i < n; ++i) {
        const CrossSection current = SectionAt(points, i, lhs, width, height, depth);
        const size_t box = i - 1;
        WriteBox(vertices.data() + box * kBoxVertices, previous, current);

        WriteIndices(triangles.data() + box * kBoxIndices, box);

        // Must give the same value as UvAt, or a grown mesh would differ from a generated one.
        // Five points give their four boxes 0.75, 0.5, 0.25 and 0.
        const float u = 1.0f - std::fabs(static_cast<float>(i) / last);
        Vector2* uv = uvs.data() + box * kBoxVertices;
        for (int k = 0; k < kBoxVertices; ++k)
            uv[k] = {u, u};

        // Neighbouring boxes share this section, so they meet without a gap and each section is
        // computed once.
        previous = current;
    }

    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetUVs(std::move(uvs));
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return mesh;
}

GrowingLineMesh::GrowingLineMesh(Vector3 lhs, float width, float height, float depth)
    : _lhs(lhs), _width(width), _height(height), _depth(depth) {}

// The first corner after a reset replaces both bounds instead of being merged, which is why
// clearing _settled is enough to forget an earlier line.
void GrowingLineMesh::Settle(const Vector3 (&corners)[4]) {
    for (Vector3 p : corners) {
        _settledMin = _settled ? Min(_settledMin, p) : p;
        _settledMax = _settled ? Max(_settledMax, p) : p;
        _settled = true;
    }
}

void GrowingLineMesh::Append(Engine::Mesh& mesh, std::span<const Vector3> points) {
    const size_t n = points.size();
    if (n < 2) {
        mesh.Clear();
        _settled = false;
        return;
    }
    auto section = [&](size_t i) { return SectionAt(points, i, _lhs, _width, _height, _depth); };
    auto corners = [](const CrossSection& c, Vector3(&out)[4]) {
        out[0] = c.a, out[1] = c.b, out[2] = c.aBack, out[3] = c.bBack;
    };
    Vector3 c[4];
    const size_t boxes = n - 1;
    const CrossSection last = section(n - 1);
    // A mesh that fits holds one box fewer than the points now need: with four points, 2 * 24 = 48
    // vertices. The count is all that is compared, so the earlier points must be unchanged.
    if (static_cast<size_t>(mesh.VertexCount()) != (boxes - 1) * kBoxVertices) {
        // Not the mesh of the points before this one: start again from all of them.
        mesh = GenerateMeshFromReferencePointsService::Generate(points, _lhs, _width, _height, _depth);
        _settled = false;
        // Stops before the last point, whose corners still turn when a successor arrives.
        for (size_t i = 0; i + 1 < n; ++i) {
            corners(section(i), c);
            Settle(c);
        }
    } else {
        // A first box starts a new line, so bounds left from an earlier one must not leak in.
        if (boxes == 1) _settled = false;
        // The point before the new one now has its outgoing step: its corners are final.
        const CrossSection before = section(n - 2);
        corners(before, c);
        Settle(c);
        const size_t first = boxes >= 2 ? boxes - 2 : 0; // the box that ends at point n - 2
        // Older boxes are not written again below, apart from their UVs, so this relies on Grow
        // keeping the existing contents.
        Engine::Mesh::Writable w = mesh.Grow(boxes * kBoxVertices, boxes * kBoxIndices);
        if (boxes >= 2) WriteBox(w.vertices.data() + first * kBoxVertices, section(n - 3), before);
        WriteBox(w.vertices.data() + (boxes - 1) * kBoxVertices, before, last);
        WriteIndices(w.triangles.data() + (boxes - 1) * kBoxIndices, boxes - 1);
        // A larger n shifts the UV of every box: going from three points to four moves the first
        // box from 0.5 to about 0.67.
        for (size_t box = 0; box < boxes; ++box) {
            const float u = UvAt(box + 1, n);
            std::fill_n(w.uvs.data() + box * kBoxVertices, kBoxVertices, Vector2{u, u});
        }
        // Starts at the first box rewritten; with five points that is box 2, so vertex 48 and
        // index 72.
        mesh.RecalculateNormals(first * kBoxVertices, first * kBoxIndices);
    }
    // The last point widens local copies only. Merging it into the settled bounds would keep
    // corners that the next point may move.
    Vector3 lo = _settledMin, hi = _settledMax;
    corners(last, c);
    for (Vector3 p : c)
        lo = Min(lo, p), hi = Max(hi, p);
    Engine::Bounds bounds;
    bounds.SetMinMax(lo, hi);
    mesh.SetBounds(bounds);
}

} // namespace LoomLib
