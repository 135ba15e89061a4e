#include "LoomLib/GenerateMeshFromReferencePointsService.h"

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

CrossSection SectionAt(std::span<const Vector3> points, size_t i, Vector3 lhs, float width, float height,
                       float depth) {
    const Vector3 p = points[i];
    const Vector3 incoming = i > 0 ? p - points[i - 1] : Vector3::Zero();
    const Vector3 outgoing = i + 1 < points.size() ? points[i + 1] - p : Vector3::Zero();
    const Vector3 sum = incoming + outgoing;
    const float m = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    const Vector3 dir = m > 0.00001f ? sum / m : Vector3::Zero();
    const Vector3 off = Vector3::Cross(lhs, dir) * width * 0.5f;
    const Vector3 a = p - off;
    const Vector3 b = p + off;
    return {a, b, {a.x, a.y - height, a.z - depth}, {b.x, b.y - height, b.z - depth}};
}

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

} // namespace

Engine::Mesh GenerateMeshFromReferencePointsService::Generate(std::span<const Vector3> points, Vector3 lhs,
                                                              float width, float height, float depth) {
    Engine::Mesh mesh;
    const size_t n = points.size();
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

        int* indices = triangles.data() + box * kBoxIndices;
        const int base = static_cast<int>(box) * kBoxVertices;
        for (int k = 0; k < kBoxIndices; ++k)
            indices[k] = kBoxTriangles[k] + base;

        const float u = 1.0f - std::fabs(static_cast<float>(i) / last);
        Vector2* uv = uvs.data() + box * kBoxVertices;
        for (int k = 0; k < kBoxVertices; ++k)
            uv[k] = {u, u};

        previous = current;
    }

    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetUVs(std::move(uvs));
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return mesh;
}

} // namespace LoomLib
