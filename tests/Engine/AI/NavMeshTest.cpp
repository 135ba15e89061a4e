/*
 * Builds navigation meshes from small hand-made triangle lists and queries them for paths and
 * nearest positions. A helper appends a floor to shared vertex and index lists, so further
 * geometry can be added behind it before the build. The tests cover an open floor, input that must
 * be refused, and repeated builds that must agree exactly.
 */
#include "Engine/AI/NavMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using Engine::AI::NavMesh;

// A flat square of `size` at height 0, as two triangles wound for walking on.
void Square(float size, std::vector<Vector3>& v, std::vector<int>& t) {
    // Indices count from the vertices already in the list, so the square can follow other
    // geometry.
    int base = static_cast<int>(v.size());
    v.insert(v.end(), {{0, 0, 0}, {size, 0, 0}, {size, 0, size}, {0, 0, size}});
    // With base 0 the triangles are 0,2,1 and 0,3,2, whose normals point up along +y.
    t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

TEST(NavMesh, BuildsAndFindsWaysOverAFloor) {
    std::vector<Vector3> v;
    std::vector<int> t;
    Square(10, v, t);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(v, t)) << mesh.Error();
    EXPECT_GT(mesh.PolygonCount(), 0);
    std::vector<Vector3> corners;
    ASSERT_TRUE(mesh.FindPath({1, 0, 1}, {9, 0, 9}, corners));
    ASSERT_EQ(corners.size(), 2u) << "open floor: a straight way";
    EXPECT_NEAR(corners.back().x, 9.0f, 0.2f);
    Vector3 onMesh;
    EXPECT_TRUE(mesh.SamplePosition({5, 1, 5}, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.1f);
    EXPECT_FALSE(mesh.SamplePosition({50, 0, 50}, onMesh)) << "far off the mesh";
}

TEST(NavMesh, BadGeometryIsRefusedWithAReason) {
    struct Case {
        std::vector<Vector3> v;
        std::vector<int> t;
    };
    // In order: no geometry at all, index 7 with only three vertices, and two indices where a
    // triangle needs three.
    const Case cases[] = {
        {{}, {}},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
        // Too small to stand on for the default agent.
        {{{0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0.1f}}, {0, 2, 1}},
    };
    for (const auto& c : cases) {
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(c.v, c.t));
        EXPECT_FALSE(mesh.Error().empty());
        EXPECT_FALSE(mesh.IsBuilt());
        // A query on a mesh whose build failed must return false.
        std::vector<Vector3> corners;
        EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, corners));
    }
}

} // namespace

namespace {

TEST(NavMesh, TheSameGeometryGivesTheSameWay) {
    auto build = [] {
        std::vector<Vector3> v;
        std::vector<int> t;
        Square(10, v, t);
        // A block in the middle to walk round.
        int base = static_cast<int>(v.size());
        // The bits of i choose the corner: bit 0 picks x, bit 1 y and bit 2 z, so i = 5 gives (6,
        // 0, 8).
        for (int i = 0; i < 8; ++i)
            v.push_back({(i & 1) ? 6.0f : 4.0f, (i & 2) ? 1.0f : 0.0f, (i & 4) ? 8.0f : 2.0f});
        const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : faces) {
            t.insert(t.end(), {base + f[0], base + f[2], base + f[1]});
            t.insert(t.end(), {base + f[0], base + f[3], base + f[2]});
        }
        NavMesh mesh;
        EXPECT_TRUE(mesh.Build(v, t)) << mesh.Error();
        std::vector<Vector3> corners;
        // The straight line at z = 5 runs into the block, which spans x 4 to 6 and z 2 to 8, so
        // the path has to bend.
        EXPECT_TRUE(mesh.FindPath({2, 0, 5}, {8, 0, 5}, corners));
        return corners;
    };
    auto first = build();
    EXPECT_GT(first.size(), 2u) << "round the block";
    auto second = build();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared without a tolerance: two builds must agree to the last bit.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].z, second[i].z);
    }
}

} // namespace
