#pragma once

#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Mesh.h"

#include <span>

namespace LoomLib {

// Builds the mesh of a drawn line: one box per pair of consecutive points, each box with its own 24
// vertices (six faces of four) so every face is flat-shaded.
//
// At each point p the cross-section is A = p - off, B = p + off with off = (lhs x dir) * width / 2,
// dir the normalised sum of the incoming and outgoing steps (zero when that sum is shorter than
// 1e-5, which pinches the line there); A' and B' are A and B moved by (0, -height, -depth). The
// cross-section always has the full width, so sharp bends narrow the line.
//
// Vertex order of a box, from its earlier point 0 to its later point 1 (callers read it, e.g. to
// build a collider outline from vertices 0, 4, 8, ...):
//   0-3 A'0 B'0 B0 A0 | 4-7 A1 B1 B'1 A'1 | 8-11 A1 A0 B0 B1 | 12-15 B'1 B'0 A'0 A'1
//   16-19 B1 B0 B'0 B'1 | 20-23 A'0 A0 A1 A'1
// Triangles wind outward for lhs = (0, 0, 1) and positive width and depth. All vertices of the box
// ending at point i carry the UV (u, u), u = 1 - i / (n - 1). Indices are 32-bit, so long lines
// need no cap. Fewer than two points give an empty mesh.
class GenerateMeshFromReferencePointsService {
public:
    static Engine::Mesh Generate(std::span<const Engine::Vector3> points, Engine::Vector3 lhs, float width,
                                 float height, float depth);
};

// Grows a line's mesh one point at a time, to exactly the mesh Generate gives for all the points so
// far, without rebuilding it: a new point appends its box and rewrites the box before it (whose end
// turns towards the new point); only the UVs, which depend on the point count, are all rewritten.
// Normals are computed for the two boxes touched, the bounds from what is kept.
class GrowingLineMesh {
public:
    GrowingLineMesh(Engine::Vector3 lhs, float width, float height, float depth);

    // `points` is the previous call's points with one more at the end (or a first point); `mesh` is
    // what the previous call left (or empty).
    void Append(Engine::Mesh& mesh, std::span<const Engine::Vector3> points);

private:
    void Settle(const Engine::Vector3 (&corners)[4]);

    Engine::Vector3 _lhs;
    float _width, _height, _depth;
    // Bounds of the corners of every point but the last, whose corners move with the next point.
    Engine::Vector3 _settledMin, _settledMax;
    bool _settled = false;
};

} // namespace LoomLib
