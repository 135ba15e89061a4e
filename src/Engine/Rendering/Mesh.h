#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Bounds.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

// Triangle mesh with one submesh and 32-bit indices.
//
// Invariants, kept by every setter:
// - every triangle index refers to an existing vertex and the index count is a multiple of 3;
// - UVs, normals and colours each hold either nothing or exactly one entry per vertex.
// A setter given data that would break them logs an error and leaves that channel empty, so a
// renderer or collider reading the mesh never indexes out of range. Giving a new vertex count drops
// the per-vertex channels of the old count and, when the triangles no longer fit, the triangles.
// Normals and bounds are not kept up to date by the setters: call RecalculateNormals and
// RecalculateBounds after changing the shape.
class Mesh {
public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    const std::vector<Vector2>& UVs() const { return _uvs; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Color>& Colors() const { return _colors; }
    const Engine::Bounds& Bounds() const { return _bounds; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }

    void SetVertices(std::vector<Vector3> vertices);
    void SetTriangles(std::vector<int> triangles);
    void SetUVs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color> colors);

    // Empties every channel and resets the bounds.
    void Clear();

    // In-place growth, for builders that add to a mesh piece by piece (a drawn line gains a box
    // per point) instead of setting whole channels. Vertices, UVs and normals grow to vertexCount
    // and the triangles to indexCount, keeping what they hold (capacity doubles, so growth is
    // amortised); colours are dropped. The views cover the whole channels, for the caller to
    // write; RecalculateNormals(firstVertex, firstIndex) then checks the new indices.
    struct Writable {
        std::span<Vector3> vertices;
        std::span<int> triangles;
        std::span<Vector2> uvs;
    };
    Writable Grow(std::size_t vertexCount, std::size_t indexCount);
    void SetBounds(const Engine::Bounds& bounds) { _bounds = bounds; }

    // Per-vertex normals: the sum of the (b - a) x (c - a) products of the triangles that use the
    // vertex, so larger triangles weigh more, normalised. A vertex no triangle uses, or only
    // degenerate ones, gets (0, 0, 0).
    void RecalculateNormals();
    // The same for the vertices from firstVertex on, from the triangles from firstIndex on, which
    // must be all the triangles that use them and use no earlier vertex (each piece of a mesh built
    // piece by piece has its own vertices). A triangle that breaks this clears the triangles with
    // a logged error.
    void RecalculateNormals(std::size_t firstVertex, std::size_t firstIndex);
    // Smallest box around all vertices; a point at the origin when there are none.
    void RecalculateBounds();

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector2> _uvs;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    Engine::Bounds _bounds;
};

} // namespace Engine
