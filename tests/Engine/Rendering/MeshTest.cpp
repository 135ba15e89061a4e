/*
 * Checks that a mesh keeps its triangles and per-vertex channels in step with its vertex count,
 * and that normals and bounds are derived correctly. Most tests start from one four-vertex square,
 * change a channel and read back what the mesh kept. Refused input shows up twice: the channel
 * reads back empty, and a log capture holds a line about it. The capture has to exist before the
 * call it watches.
 */
#include "Engine/Rendering/Mesh.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Vertices go in first because the other setters check against the current vertex count; on an
// empty mesh index 0 would already be past the end.
Mesh Quad() {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    m.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return m;
}

} // namespace

TEST(Mesh, KeepsValidChannels) {
    Tests::LogCapture log;
    Mesh m = Quad();
    m.SetColors(std::vector<Engine::Color>(4, Engine::Color::Red()));
    EXPECT_EQ(m.VertexCount(), 4);
    EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.UVs().size(), 4u);
    EXPECT_EQ(m.Colors().size(), 4u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Mesh, RefusesTrianglesThatDoNotFitTheVertices) {
    const std::vector<int> cases[] = {
        {0, 1, 4},    // past the last vertex
        {0, -1, 2},   // negative
        {0, 1, 2, 3}, // not whole triangles
    };
    for (const auto& triangles : cases) {
        Tests::LogCapture log;
        Mesh m = Quad();
        m.SetTriangles(triangles);
        // Quad() had set six valid indices, so an empty list shows that a refused call also
        // discards the old triangles.
        EXPECT_TRUE(m.Triangles().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("Mesh.SetTriangles"), std::string::npos);
        m.RecalculateNormals(); // must stay safe to use
        // With no triangles left there is still one normal per vertex, each of them zero.
        EXPECT_EQ(m.Normals(), std::vector<Vector3>(4, Vector3::Zero()));
    }
}

TEST(Mesh, NewVertexCountDropsWhatNoLongerFits) {
    Tests::LogCapture log;
    Mesh m = Quad();
    m.RecalculateNormals();

    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}); // same count: everything stays
    EXPECT_EQ(m.Triangles().size(), 6u);
    EXPECT_EQ(m.UVs().size(), 4u);
    EXPECT_EQ(m.Normals().size(), 4u);
    EXPECT_TRUE(log.Lines().empty());

    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}); // index 3 now dangles
    EXPECT_TRUE(m.Triangles().empty());
    EXPECT_TRUE(m.UVs().empty());
    EXPECT_TRUE(m.Normals().empty());
    // Three channels were dropped, yet the whole change is reported in a single line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Mesh, RefusesPerVertexDataOfTheWrongCount) {
    Tests::LogCapture log;
    Mesh m = Quad();
    m.SetUVs({{0, 0}, {1, 1}});
    m.SetColors({Engine::Color::White()});
    EXPECT_TRUE(m.UVs().empty());
    EXPECT_TRUE(m.Colors().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(Mesh, NormalsAreAreaWeighted) {
    Mesh m;
    // Vertex 0 is shared by a large triangle facing +z and a small one facing -x.
    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 1, 0}, {5, 5, 5}});
    // The cross products give the weights: (2,0,0) x (0,2,0) = (0,0,4) and (0,0,1) x (0,1,0) =
    // (-1,0,0). Their sum (-1,0,4) has length sqrt(17), which is the divisor s below.
    m.SetTriangles({0, 1, 2, 0, 3, 4});
    m.RecalculateNormals();
    const auto& n = m.Normals();
    ASSERT_EQ(n.size(), 6u);
    const float s = std::sqrt(17.0f);
    EXPECT_EQ(n[0], Vector3(-1 / s, 0, 4 / s));
    EXPECT_EQ(n[1], Vector3(0, 0, 1));
    EXPECT_EQ(n[3], Vector3(-1, 0, 0));
    EXPECT_EQ(n[5], Vector3::Zero()); // in no triangle
}

TEST(Mesh, NormalsOfTinyAndDegenerateTriangles) {
    Mesh m;
    // The first triangle's cross product is only about 1e-8 long, so a coarse cutoff for zero
    // length would wrongly lose its normal. The last three vertices coincide and give exactly
    // zero.
    m.SetVertices({{0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    m.SetTriangles({0, 1, 2, 3, 4, 5});
    m.RecalculateNormals();
    EXPECT_EQ(m.Normals()[0], Vector3(0, 0, 1)); // small, yet it has a direction
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(m.Normals()[i], Vector3::Zero());
}

TEST(Mesh, BoundsCoverAllVertices) {
    Mesh m;
    m.RecalculateBounds();
    EXPECT_EQ(m.Bounds(), Engine::Bounds());

    // The extremes come from different vertices: the lowest x from the first, the lowest y from
    // the second and the lowest z from the third.
    m.SetVertices({{-1, 2, 0}, {3, -2, 1}, {0, 0, -4}});
    m.RecalculateBounds();
    EXPECT_EQ(m.Bounds().Min(), Vector3(-1, -2, -4));
    EXPECT_EQ(m.Bounds().Max(), Vector3(3, 2, 1));
    for (const Vector3& v : m.Vertices())
        EXPECT_TRUE(m.Bounds().Contains(v));
}

TEST(Mesh, ClearEmptiesEverything) {
    Mesh m = Quad();
    m.RecalculateNormals();
    m.RecalculateBounds();
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0);
    EXPECT_TRUE(m.Triangles().empty());
    EXPECT_TRUE(m.UVs().empty());
    EXPECT_TRUE(m.Normals().empty());
    EXPECT_EQ(m.Bounds(), Engine::Bounds());
}
