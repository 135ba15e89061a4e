/*
 * Builds shapes with the path helpers and compares the flattened contours with exact geometry.
 * Area and winding are checked through the signed area, curve quality through the distance of the
 * chords from the true circle. The last test feeds sizes that describe no shape and expects the
 * path to stay empty.
 */
#include "Engine/Rendering/Path.h"
#include "Engine/Math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Engine;
using namespace Engine::Rendering;

namespace {

// SignedArea2 returns twice the area, hence the half. A hole winds the other way and so subtracts
// itself from the sum.
float TotalSignedArea(const Path& p) {
    float sum = 0;
    for (int i = 0; i < p.ContourCount(); ++i)
        sum += Path::SignedArea2(p.Contour(i)) * 0.5f;
    return sum;
}

// Every helper winds the positive way (so that unions fill) and encloses the shape's own area.
// Signed areas add up the parts of a line that overlap (inner corners, the corner squares of an
// outline), as the fill's winding does.
TEST(Path, HelpersWindAlikeAndKeepTheirArea) {
    // Length 30 + 20 + 30 = 80 at width 4 gives 320, and each of the two mitred joins adds a 2 x 2
    // outer corner square.
    const Vector2 zigzag[] = {{0, 0}, {30, 0}, {30, 20}, {60, 20}};
    // Closed at width 2, the outline lies between squares of side 42 and 38. The four 1 x 1 inner
    // corners, where neighbouring sides overlap, count twice and add 4.
    const Vector2 square[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    struct Case {
        const char* name;
        std::function<void(Path&)> build;
        float area;
        float tolerance;
        // Skips the check on single contours, because the inner contour of such a shape is
        // negative by design.
        bool hasHole = false;
    } cases[] = {
        {"circle",
         [](Path& p) {
             p.AddCircle({5, 5}, 20);
         },
         Mathf::PI * 400, 0.002f},
        {"small circle",
         [](Path& p) {
             p.AddCircle({5, 5}, 2);
         },
         Mathf::PI * 4, 0.01f},
        {"ellipse",
         [](Path& p) {
             p.AddEllipse({0, 0}, {30, 10});
         },
         Mathf::PI * 300, 0.003f},
        {"box",
         [](Path& p) {
             // A negative width must neither flip the winding nor shrink the area: 10 * 4 = 40.
             p.AddBox({0, 0}, {-10, 4});
         },
         40, 1e-6f},
        {"rounded box",
         [](Path& p) {
             // Each corner loses a 5 x 5 square and gains a quarter disc of radius 5, in total (4
             // - pi) * 25.
             p.AddRoundedBox({0, 0}, {40, 20}, 5);
         },
         800 - (4 - Mathf::PI) * 25, 0.003f},
        {"pill",
         [](Path& p) {
             // The radius is limited to half the height, 10, leaving a 20 x 20 middle and two half
             // discs.
             p.AddRoundedBox({0, 0}, {40, 20}, 100);
         },
         400 + Mathf::PI * 100, 0.003f},
        {"pie",
         [](Path& p) {
             p.AddArc({0, 0}, 0, 10, 0, Mathf::PI / 2);
         },
         Mathf::PI * 25, 0.01f},
        {"ring segment",
         [](Path& p) {
             // Radii and angles are both given in reverse order and still wind positively: (400 -
             // 100) / 2 * 2 radians = 300.
             p.AddArc({0, 0}, 20, 10, 1, -1);
         },
         300, 0.01f},
        {"ring",
         [](Path& p) {
             p.AddRing({0, 0}, 10, 20);
         },
         Mathf::PI * 300, 0.003f, true},
        {"line", [&](Path& p) { p.AddPolyline(zigzag, 4, Path::Join::Miter, Path::Cap::Butt); },
         80 * 4 + 2 * 4, 0.001f},
        {"outline", [&](Path& p) { p.AddPolyline(square, 2, Path::Join::Miter, Path::Cap::Butt, true); },
         42 * 42 - 38 * 38 + 4, 0.001f, true},
    };
    for (const Case& c : cases) {
        Path p;
        c.build(p);
        ASSERT_FALSE(p.IsEmpty()) << c.name;
        for (int i = 0; i < p.ContourCount() && !c.hasHole; ++i)
            EXPECT_GT(Path::SignedArea2(p.Contour(i)), 0.0f) << c.name;
        EXPECT_NEAR(TotalSignedArea(p), c.area, c.area * c.tolerance) << c.name;
    }
}

TEST(Path, FlatteningFollowsToleranceWithinBounds) {
    Path coarse, fine;
    coarse.SetTolerance(2.0f);
    coarse.AddCircle({0, 0}, 50);
    fine.SetTolerance(0.05f);
    fine.AddCircle({0, 0}, 50);
    EXPECT_LT(coarse.Points().size(), fine.Points().size());
    // Every chord stays within the tolerance of the circle.
    auto farthest = [](const Path& p, float r) {
        float worst = 0;
        auto pts = p.Contour(0);
        for (size_t i = 0; i < pts.size(); ++i) {
            // A chord strays farthest from its circle at the midpoint, so the midpoints and
            // corners are enough to find the worst error.
            Vector2 mid = (pts[i] + pts[(i + 1) % pts.size()]) * 0.5f;
            worst = std::max({worst, std::fabs(mid.Magnitude() - r), std::fabs(pts[i].Magnitude() - r)});
        }
        return worst;
    };
    EXPECT_LT(farthest(fine, 50), 0.05f);
    EXPECT_LT(farthest(coarse, 50), 2.0f);

    Path huge;
    huge.AddCircle({0, 0}, 1e30f);
    // The segment count is bounded on both sides: a huge radius cannot exhaust memory, and a tiny
    // one still gets at least 8 points.
    EXPECT_LE(huge.Points().size(), 1024u);
    Path tiny;
    tiny.AddCircle({0, 0}, 1e-3f);
    EXPECT_GE(tiny.Points().size(), 8u);
}

TEST(Path, BadSizesGiveNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Path p;
    p.AddCircle({0, 0}, 0);
    p.AddCircle({0, 0}, nan);
    p.AddEllipse({0, 0}, {5, 0});
    p.AddBox({0, 0}, {0, 5});
    // Equal start and end angles sweep nothing, so no full ring may appear.
    p.AddArc({0, 0}, 1, 5, 2, 2);
    p.AddArc({0, 0}, 1, 5, 0, nan);
    const Vector2 line[] = {{0, 0}, {10, 0}};
    p.AddPolyline(line, 0);
    p.AddPolyline(line, nan);
    p.AddPolyline({}, 3);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.ContourCount(), 0);
    EXPECT_TRUE(p.Contour(5).empty());
    p.SetTolerance(nan);
    EXPECT_EQ(p.Tolerance(), 0.2f);
}

} // namespace
