/*
 * Checks the arithmetic of axis-aligned boxes, which are built from a centre and a full size.
 * Corners, containment and growth are compared with values worked out by hand.
 */
#include "Engine/Rendering/Bounds.h"

#include <gtest/gtest.h>

using Engine::Bounds;
using Engine::Vector3;

TEST(Bounds, CenterSizeExtentsAndMinMaxAgree) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.Extents(), Vector3(1, 2, 3));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));

    // The centre is the midpoint, such as (-1 + 0) / 2 = -0.5 in z, and the size is the
    // difference, 0 - (-1) = 1.
    b.SetMinMax({-1, -1, -1}, {3, 1, 0});
    EXPECT_EQ(b.Center(), Vector3(1, 0, -0.5f));
    EXPECT_EQ(b.Size(), Vector3(4, 2, 1));
}

TEST(Bounds, ContainsIncludesFaces) {
    const Bounds b({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},        {{1, 1, 1}, true},     {{-1, 0, 0}, true},    {{1.001f, 0, 0}, false},
        {{0, -1.001f, 0}, false}, {{0, 0, 1.5f}, false}, {{-2, -2, -2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(Bounds, EncapsulateGrowsOnlyAsNeeded) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(0.5f, 0, 0)); // already inside
    EXPECT_EQ(b, Bounds({0, 0, 0}, {2, 2, 2}));

    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));

    // This box spans -6 to -4 in z and lies within the others in x and y, so only the minimum z
    // may move.
    b.Encapsulate(Bounds({0, 0, -5}, {1, 1, 2}));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -6));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
}
