/*
 * Stores a triangle mesh as parallel vertex channels plus an index list. The setters keep two
 * rules: each index names an existing vertex, and a channel is either empty or as long as the
 * vertex list. Vertices therefore go in before triangles, UVs and colours, and data that breaks a
 * rule is logged and dropped. Normals and bounds are not derived by the setters; they change to
 * match new positions only when recalculated.
 */
#include "Engine/Rendering/Mesh.h"

#include "Engine/Core/Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

// Index of the first entry that does not name a vertex, or -1 when all do.
long FindBadIndex(const std::vector<int>& triangles, int vertexCount) {
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= vertexCount) return static_cast<long>(i);
    }
    return -1;
}

template <typename T> void KeepIfSized(std::vector<T>& channel, size_t vertexCount) {
    if (channel.size() != vertexCount) channel.clear();
}

} // namespace

// With an unchanged vertex count the other channels survive, so positions can be replaced alone;
// the normals and bounds then still describe the old positions.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    KeepIfSized(_uvs, _vertices.size());
    KeepIfSized(_normals, _vertices.size());
    KeepIfSized(_colors, _vertices.size());
    // A shorter vertex list can strand old indices: index 5 is invalid once 4 vertices remain, and
    // then the whole triangle list goes.
    long bad = FindBadIndex(_triangles, VertexCount());
    if (bad >= 0) {
        Debug::LogError("Mesh.SetVertices: triangle index " + std::to_string(_triangles[bad]) +
                        " refers past " + std::to_string(_vertices.size()) + " vertices; triangles cleared");
        _triangles.clear();
    }
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: " + std::to_string(triangles.size()) +
                        " indices is not a multiple of 3; triangles cleared");
        _triangles.clear();
        return;
    }
    // Checked against the current vertices, before the old list is replaced.
    long bad = FindBadIndex(triangles, VertexCount());
    if (bad >= 0) {
        Debug::LogError("Mesh.SetTriangles: index " + std::to_string(triangles[bad]) + " at " +
                        std::to_string(bad) + " is out of range for " + std::to_string(_vertices.size()) +
                        " vertices; triangles cleared");
        _triangles.clear();
        return;
    }
    _triangles = std::move(triangles);
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    // An empty list is accepted for any vertex count and means the mesh has no UVs.
    if (!uvs.empty() && uvs.size() != _vertices.size()) {
        Debug::LogError("Mesh.SetUVs: " + std::to_string(uvs.size()) + " UVs for " +
                        std::to_string(_vertices.size()) + " vertices; UVs cleared");
        _uvs.clear();
        return;
    }
    _uvs = std::move(uvs);
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size()) {
        Debug::LogError("Mesh.SetColors: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(_vertices.size()) + " vertices; colours cleared");
        _colors.clear();
        return;
    }
    _colors = std::move(colors);
}

void Mesh::Clear() {
    _vertices.clear();
    _triangles.clear();
    _uvs.clear();
    _normals.clear();
    _colors.clear();
    _bounds = Engine::Bounds();
}

// Sets the sizes for a caller that fills the arrays directly. Elements that still fit are kept, so
// data can be appended behind them; added indices start at 0. Indices are not checked here.
Mesh::Writable Mesh::Grow(std::size_t vertexCount, std::size_t indexCount) {
    _vertices.resize(vertexCount);
    _uvs.resize(vertexCount);
    _normals.resize(vertexCount);
    _colors.clear();
    _triangles.resize(indexCount);
    return {_vertices, _triangles, _uvs};
}

void Mesh::RecalculateNormals() {
    _normals.clear();
    RecalculateNormals(0, 0);
}

// Rebuilds normals from firstVertex on, using triangles from firstIndex on, and leaves earlier
// normals alone. After appending to 100 vertices and 150 indices, pass (100, 150). firstIndex
// should be a multiple of 3, or the triples are read out of step.
void Mesh::RecalculateNormals(std::size_t firstVertex, std::size_t firstIndex) {
    _normals.resize(_vertices.size());
    firstVertex = std::min(firstVertex, _vertices.size());
    std::fill(_normals.begin() + static_cast<std::ptrdiff_t>(firstVertex), _normals.end(), Vector3::Zero());
    const Vector3* v = _vertices.data();
    Vector3* n = _normals.data();
    const auto lo = static_cast<long>(firstVertex), hi = static_cast<long>(_vertices.size());
    // Testing i + 2 avoids reading past an incomplete last triple.
    for (size_t i = firstIndex; i + 2 < _triangles.size(); i += 3) {
        int a = _triangles[i];
        int b = _triangles[i + 1];
        int c = _triangles[i + 2];
        // The lower bound matters too: adding a face to an earlier vertex would disturb a normal
        // that is already finished.
        if (std::min({a, b, c}) < lo || std::max({a, b, c}) >= hi) {
            Debug::LogError("Mesh.RecalculateNormals: triangle " + std::to_string(i / 3) +
                            " uses a vertex outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                            "; triangles cleared");
            _triangles.clear();
            // Normals summed up to here are still normalised below.
            break;
        }
        // Unnormalised on purpose: its length is twice the triangle's area.
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Because of that length, larger faces pull a shared vertex's normal further toward their
        // own direction.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // A vertex that no triangle uses keeps a zero normal.
    for (size_t i = firstVertex; i < _normals.size(); ++i) {
        Vector3& normal = n[i];
        float m = normal.Magnitude();
        // No threshold: tiny triangles of a fine mesh still have a direction.
        normal = m > 0.0f ? normal / m : Vector3::Zero();
    }
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Engine::Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7,
    // not 0 to 7. Vertices without a triangle count as well.
    Vector3 lo = _vertices[0];
    Vector3 hi = _vertices[0];
    for (const Vector3& p : _vertices) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    _bounds.SetMinMax(lo, hi);
}

} // namespace Engine
