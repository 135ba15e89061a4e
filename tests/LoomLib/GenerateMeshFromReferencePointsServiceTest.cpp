/*
 * Checks the mesh built along a stroke of points: a row of boxes, one for each pair of
 * neighbouring points, with 24 vertices and 36 indices each. Expected boxes are written as the
 * cross sections at their two ends and expanded through one shared layout table, so the tests pin
 * the vertex order as well as the shape. The last test grows a mesh point by point and holds it to
 * the result of building it in one go.
 */
#include "LoomLib/GenerateMeshFromReferencePointsService.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
using LoomLib::GenerateMeshFromReferencePointsService;

namespace {

// For travel along +x, the cross product of travel and this vector is (0, -1, 0), which is the
// side where the tables below place A.
constexpr Vector3 kLhs{0, 0, 1};

// The cross section of the line at one point. The back corners are the front ones moved by (0,
// -height, -depth), so A at (0, -1, 0) with height 0.5 and depth 1 has its back corner at (0,
// -1.5, -1).
struct Section {
    Vector3 a, b, aBack, bBack;
};

enum Corner { A, B, ABack, BBack };
// Tells which corner a box vertex takes, and from which of the box's two cross sections. Each
// corner is used by three faces and stored once for each, so that every face can have its own flat
// normal.
struct Slot {
    int section; // 0: the box's earlier point, 1: its later point
    Corner corner;
};

// The box layout every caller relies on.
constexpr Slot kLayout[24] = {
    {0, ABack}, {0, BBack}, {0, B},     {0, A},     // start cap
    {1, A},     {1, B},     {1, BBack}, {1, ABack}, // end cap
    {1, A},     {0, A},     {0, B},     {1, B},     // A-B face
    {1, BBack}, {0, BBack}, {0, ABack}, {1, ABack}, // A'-B' face
    {1, B},     {0, B},     {0, BBack}, {1, BBack}, // B side
    {0, ABack}, {0, A},     {1, A},     {1, ABack}, // A side
};

// Indices for one box, six per face, where face f uses only vertices 4f to 4f + 3. The end cap is
// split along 5-7, the other faces along their first and third vertex. Later boxes use the same
// table plus 24 for each box before them.
constexpr int kTemplate[36] = {0,  2,  1,  0,  3,  2,  5,  4,  7,  5,  7,  6,  8,  10, 9,  8,  11, 10,
                               12, 14, 13, 12, 15, 14, 16, 18, 17, 16, 19, 18, 20, 22, 21, 20, 23, 22};

Vector3 Pick(const Section& s, Corner c) {
    switch (c) {
    case A:
        return s.a;
    case B:
        return s.b;
    case ABack:
        return s.aBack;
    default:
        return s.bBack;
    }
}

// Compares the 24 vertices of one box with the corners the layout assigns. Vertex 9, for example,
// is slot {0, A}, so it must equal s0.a. The comparison allows for float rounding, which the
// corners computed with a square root need.
void ExpectBox(const Mesh& mesh, int box, const Section& s0, const Section& s1) {
    for (int k = 0; k < 24; ++k) {
        const Section& s = kLayout[k].section == 0 ? s0 : s1;
        const Vector3 expected = Pick(s, kLayout[k].corner);
        const Vector3 got = mesh.Vertices()[box * 24 + k];
        EXPECT_FLOAT_EQ(got.x, expected.x) << "box " << box << " vertex " << k;
        EXPECT_FLOAT_EQ(got.y, expected.y) << "box " << box << " vertex " << k;
        EXPECT_FLOAT_EQ(got.z, expected.z) << "box " << box << " vertex " << k;
    }
}

// False for infinity and NaN, which is what normalising a vector of zero length by plain division
// would leave behind.
bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

TEST(GenerateMeshFromReferencePointsService, OneBoxHasTheExactVertexTable) {
    struct Case {
        float height;
        Section s0, s1;
    };
    // Points (0,0,0) -> (1,0,0), width 2, depth 1: A lies right of travel (-y), B left (+y).
    const Case cases[] = {
        {0.0f,
         {{0, -1, 0}, {0, 1, 0}, {0, -1, -1}, {0, 1, -1}},
         {{1, -1, 0}, {1, 1, 0}, {1, -1, -1}, {1, 1, -1}}},
        {0.5f,
         {{0, -1, 0}, {0, 1, 0}, {0, -1.5f, -1}, {0, 0.5f, -1}},
         {{1, -1, 0}, {1, 1, 0}, {1, -1.5f, -1}, {1, 0.5f, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}};
        const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 2, c.height, 1);
        ASSERT_EQ(mesh.VertexCount(), 24);
        ExpectBox(mesh, 0, c.s0, c.s1);
        EXPECT_EQ(mesh.Triangles(), std::vector<int>(std::begin(kTemplate), std::end(kTemplate)));
        // A single box is also the last one, and the last box has UV 0, so all 24 are zero.
        EXPECT_EQ(mesh.UVs(), std::vector<Vector2>(24, Vector2(0, 0)));
    }
}

TEST(GenerateMeshFromReferencePointsService, FacesAreFlatAndFaceOutward) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}};
    const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 2, 0, 1);
    // In the face order of the layout table: start cap, end cap, front, back, B side, A side.
    // Vertex 13 belongs to face 13 / 4 = 3, the back.
    const Vector3 faceNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    ASSERT_EQ(mesh.Normals().size(), 24u);
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(mesh.Normals()[k], faceNormals[k / 4]) << "vertex " << k;
    // The depth extends from z = 0 to -1, so the centre lies at -0.5. The points run along the
    // front face, not through the middle of the box.
    EXPECT_EQ(mesh.Bounds().Center(), Vector3(0.5f, 0, -0.5f));
    EXPECT_EQ(mesh.Bounds().Size(), Vector3(1, 2, 1));
}

TEST(GenerateMeshFromReferencePointsService, EveryTriangleWindsOutOfItsBox) {
    const std::vector<Vector3> strokes[] = {
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},                           // right angle
        {{0, 0, 0}, {-1, 0.5f, 0}, {-2, 0, 0}, {-3, 0.5f, 0}},       // zigzag, leftward
        {{0, 0, 2}, {0.3f, -1, 2}, {0.2f, -2, 2}, {1.2f, -2.5f, 2}}, // downward curve
    };
    for (float height : {0.0f, 0.3f}) {
        for (const auto& stroke : strokes) {
            const Mesh mesh =
                GenerateMeshFromReferencePointsService::Generate(stroke, kLhs, 0.4f, height, 0.25f);
            const auto& v = mesh.Vertices();
            const auto& t = mesh.Triangles();
            for (size_t box = 0; box + 1 < stroke.size(); ++box) {
                Vector3 centre;
                for (int k = 0; k < 24; ++k)
                    centre += v[box * 24 + k];
                // Each of the eight corners occurs three times among the 24 vertices, so this mean
                // is also the mean of the corners.
                centre = centre / 24.0f;
                for (size_t i = box * 36; i < box * 36 + 36; i += 3) {
                    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
                    const Vector3 normal = Vector3::Cross(b - a, c - a);
                    const Vector3 outward = (a + b + c) / 3.0f - centre;
                    // A triangle wound the wrong way gives a negative product. The comparison is
                    // strict, so one without area fails too.
                    EXPECT_GT(Vector3::Dot(normal, outward), 0.0f)
                        << "stroke of " << stroke.size() << ", height " << height << ", triangle " << i / 3;
                }
            }
        }
    }
}

TEST(GenerateMeshFromReferencePointsService, CollinearPointsShareTheirCrossSection) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 2, 0, 1);
    ASSERT_EQ(mesh.VertexCount(), 48);
    // Three points make three cross sections for two boxes. The middle one is the end of the first
    // box and the start of the second, so the boxes meet without a gap.
    const Section s[3] = {{{0, -1, 0}, {0, 1, 0}, {0, -1, -1}, {0, 1, -1}},
                          {{1, -1, 0}, {1, 1, 0}, {1, -1, -1}, {1, 1, -1}},
                          {{2, -1, 0}, {2, 1, 0}, {2, -1, -1}, {2, 1, -1}}};
    ExpectBox(mesh, 0, s[0], s[1]);
    ExpectBox(mesh, 1, s[1], s[2]);

    std::vector<int> expected(std::begin(kTemplate), std::end(kTemplate));
    for (int i : kTemplate)
        expected.push_back(i + 24);
    EXPECT_EQ(mesh.Triangles(), expected);

    // The UV falls with the box number: 1 - 1/2 = 0.5 for the first box and 1 - 2/2 = 0 for the
    // second.
    std::vector<Vector2> uvs(24, Vector2(0.5f, 0.5f));
    uvs.resize(48, Vector2(0, 0));
    EXPECT_EQ(mesh.UVs(), uvs);
}

// The corner keeps the normal width instead of stretching to where the outer edges meet. Here A
// lies at (1 + h, -h), about (1.71, -0.71), and not at (2, -1).
TEST(GenerateMeshFromReferencePointsService, RightAngleCornerLiesOnTheBisector) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 2, 0, 1);
    const float h = std::sqrt(0.5f); // full half-width 1, along (-1, 1) / sqrt 2
    const Section corner{{1 + h, -h, 0}, {1 - h, h, 0}, {1 + h, -h, -1}, {1 - h, h, -1}};
    ExpectBox(mesh, 0, {{0, -1, 0}, {0, 1, 0}, {0, -1, -1}, {0, 1, -1}}, corner);
    ExpectBox(mesh, 1, corner, {{2, 1, 0}, {0, 1, 0}, {2, 1, -1}, {0, 1, -1}});
}

TEST(GenerateMeshFromReferencePointsService, SizesAndUVsFollowThePointCount) {
    for (int n = 2; n <= 6; ++n) {
        std::vector<Vector3> points;
        for (int i = 0; i < n; ++i)
            points.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0});
        const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 0.5f, 0, 0.5f);
        ASSERT_EQ(mesh.VertexCount(), 24 * (n - 1));
        ASSERT_EQ(mesh.Triangles().size(), size_t(36 * (n - 1)));
        ASSERT_EQ(mesh.UVs().size(), size_t(24 * (n - 1)));
        for (int box = 0; box < n - 1; ++box) {
            // With four points the boxes get 2/3, 1/3 and 0. The value depends on the point count,
            // so adding a point changes the UVs of the boxes already there. The comparison is
            // exact, so rewriting the formula can fail here through rounding alone.
            const float u = 1.0f - static_cast<float>(box + 1) / static_cast<float>(n - 1);
            for (int k = 0; k < 24; ++k)
                EXPECT_EQ(mesh.UVs()[box * 24 + k], Vector2(u, u)) << n << "/" << box;
        }
    }
}

TEST(GenerateMeshFromReferencePointsService, OutlineVerticesOfATwoPointLine) {
    // The line's collider walks vertices 0, 4, ..., 20 and back 23, 19, ..., 3.
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}};
    const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(points, kLhs, 2, 0, 1);
    // These are the first vertices of the six faces in ascending order, then the last vertices of
    // the faces in descending order. Reordering the layout table would change the outline even if
    // the box looked the same.
    const int indices[] = {0, 4, 8, 12, 16, 20, 23, 19, 15, 11, 7, 3};
    const Vector2 expected[] = {{0, -1}, {1, -1}, {1, -1}, {1, 1}, {1, 1},  {0, -1},
                                {1, -1}, {1, 1},  {1, -1}, {1, 1}, {1, -1}, {0, -1}};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(mesh.Vertices()[indices[k]].XY(), expected[k]) << k;
}

// Equal or reversing points still count as points, so n of them make n - 1 boxes even where a box
// has no volume. Fewer than two points give an empty mesh.
TEST(GenerateMeshFromReferencePointsService, DegenerateStrokesGiveValidMeshesWithoutErrors) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int vertices;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one point", {{1, 2, 3}}, 0},
        {"two equal points", {{1, 2, 3}, {1, 2, 3}}, 24},
        {"turns back", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 48},
        {"repeated end", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tests::LogCapture errors;
        const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(c.points, kLhs, 2, 0, 1);
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
        // The division comes first and is exact, since the count is a multiple of 24: 48 vertices
        // give 2 * 36 = 72 indices.
        EXPECT_EQ(mesh.Triangles().size(), size_t(c.vertices / 24 * 36));
        EXPECT_EQ(mesh.Normals().size(), size_t(c.vertices));
        for (const Vector3& n : mesh.Normals())
            EXPECT_TRUE(IsFinite(n));
        EXPECT_TRUE(errors.Lines().empty());
    }

    // A pinched point collapses onto p and p - (0, height, depth).
    const Vector3 back[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    const Mesh mesh = GenerateMeshFromReferencePointsService::Generate(back, kLhs, 2, 0, 1);
    // The neighbours of the middle point coincide, so they give no direction to set a width
    // across. A and B both fall on the point itself, while the back corners keep their depth.
    const Section pinched{{1, 0, 0}, {1, 0, 0}, {1, 0, -1}, {1, 0, -1}};
    ExpectBox(mesh, 0, {{0, -1, 0}, {0, 1, 0}, {0, -1, -1}, {0, 1, -1}}, pinched);
}

// Grown one point at a time, the mesh is at every point exactly the one built from all points: the
// stroke bends, turns back on itself and repeats a point, and the corners drop below by a height.
TEST(GrowingLineMesh, EqualsTheMeshBuiltFromAllPointsAtEveryPoint) {
    std::vector<Vector3> stroke;
    for (int i = 0; i < 40; ++i)
        stroke.push_back({0.3f * static_cast<float>(i), std::sin(0.4f * static_cast<float>(i)), 0.01f * i});
    stroke.push_back(stroke[stroke.size() - 2]); // turns back exactly
    stroke.push_back(stroke.back());             // and stays
    stroke.push_back({-5, 7, 0});

    // Width, height and depth come in the same order as for Generate, and both calls have to use
    // the same numbers for the comparison to hold.
    LoomLib::GrowingLineMesh grower(kLhs, 0.4f, 0.25f, 1.5f);
    Mesh mesh;
    std::vector<Vector3> points;
    for (const Vector3& p : stroke) {
        points.push_back(p);
        // The same mesh is passed each time, with all points so far. More than the new box
        // changes: with width 2, (1, 0, 0) as the last point has A at (1, -1, 0), but once (1, 1,
        // 0) follows, A turns to the bisector at (1 + h, -h, 0), with h the root of 0.5. So the
        // box before the new one has to be corrected, and the UVs of all boxes with it.
        grower.Append(mesh, points);
        const Mesh expected =
            GenerateMeshFromReferencePointsService::Generate(points, kLhs, 0.4f, 0.25f, 1.5f);
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        // Equality is exact, so the growing path has to arrive at the same floats as the full
        // build, not just at close ones.
        ASSERT_EQ(mesh.Vertices(), expected.Vertices());
        ASSERT_EQ(mesh.Triangles(), expected.Triangles());
        ASSERT_EQ(mesh.UVs(), expected.UVs());
        ASSERT_EQ(mesh.Normals(), expected.Normals());
        ASSERT_EQ(mesh.Bounds(), expected.Bounds());
    }

    // A mesh that is not the previous one is built again from all the points.
    Mesh other =
        GenerateMeshFromReferencePointsService::Generate({stroke.data(), 3}, kLhs, 0.4f, 0.25f, 1.5f);
    // This mesh holds the 2 boxes of 3 points, while the grower has already taken in all 43.
    // Adding only the newest box would leave most of the line missing, so the result has to match
    // the full 42 boxes.
    grower.Append(other, points);
    EXPECT_EQ(other.Vertices(), mesh.Vertices());
    EXPECT_EQ(other.Bounds(), mesh.Bounds());
    // Going back to a single point must clear the mesh and leave none of the old boxes.
    grower.Append(other, {stroke.data(), 1});
    EXPECT_EQ(other.VertexCount(), 0);
}
