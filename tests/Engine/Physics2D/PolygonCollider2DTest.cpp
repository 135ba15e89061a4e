/*
 * Checks that polygon colliders turn outlines, including badly formed ones, into bodies that fall,
 * rest and answer point queries. MakeLineBody assembles the collider and body setup of a drawn
 * line, and two tests drop such lines onto a static box whose top is at y = -3.5. Another feeds
 * fixed and random paths through scaled, rotated objects, and the last one edits paths and queries
 * them at once, without a step in between.
 */
#include "Engine/Physics2D/PolygonCollider2D.h"

#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Engine;
using Tests::ContactRecorder;
using Tests::MakeStaticBox;

namespace {
class PolygonCollider2DTest : public Tests::EngineFixture {};

// The outline a drawn line builds from its mesh: for the stroke (0,0)→(1,0) of width 2, the first
// vertex of each face going along, then the last vertex of each face coming back.
const std::vector<Vector2> kTwoPointLineOutline = {{0, -1}, {1, -1}, {1, -1}, {1, 1}, {1, 1},  {0, -1},
                                                   {1, -1}, {1, 1},  {1, -1}, {1, 1}, {1, -1}, {0, -1}};

// A drawn line's body as its view builds it once the stroke ends.
SceneObject* MakeLineBody(const std::vector<Vector2>& outline, const std::vector<Vector2>& stroke,
                          float width) {
    auto* line = SceneObject::Create("Line");
    // The edge collider follows the inner points alone, so 30 points leave 28. Two points would
    // leave none, and fewer would make the iterator range invalid.
    if (stroke.size() > 2) {
        auto* edge = line->AddComponent<EdgeCollider2D>();
        edge->SetPoints(std::vector<Vector2>(stroke.begin() + 1, stroke.end() - 1));
        edge->SetEdgeRadius(width * 0.5f);
    }
    auto material = std::make_shared<PhysicsMaterial2D>(0.6f, 0.0f);
    auto* polygon = line->AddComponent<PolygonCollider2D>();
    polygon->SetSharedMaterial(material);
    polygon->SetPath(0, outline);
    // Added after the colliders, which must attach to it all the same.
    auto* body = line->AddComponent<Rigidbody2D>();
    // With automatic mass off, the mass of 1 holds however many shapes the outline yields.
    body->SetUseAutoMass(false);
    body->SetMass(1);
    body->SetSharedMaterial(material);
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::Discrete);
    body->SetAngularDrag(0.05f);
    return line;
}
} // namespace

TEST_F(PolygonCollider2DTest, TheOutlineOfATwoPointLineIsAWorkingBody) {
    MakeStaticBox("Ground", {0, -4}, {20, 1});
    SceneObject* line = MakeLineBody(kTwoPointLineOutline, {{0, 0}, {1, 0}}, 2);
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(line->GetComponent<EdgeCollider2D>(), nullptr) << "two points: no edge collider";
    // Counts the points as given: twelve, though they name just three different positions.
    EXPECT_EQ(polygon->GetTotalPointCount(), 12);
    ASSERT_GT(polygon->ShapeCount(), 0);
    EXPECT_EQ(polygon->AttachedRigidbody(), line->GetComponent<Rigidbody2D>());
    EXPECT_FLOAT_EQ(line->GetComponent<Rigidbody2D>()->Mass(), 1.0f);
    // The path fills the triangle (0,-1) (1,-1) (1,1).
    Bounds b = polygon->Bounds();
    EXPECT_NEAR(b.Min().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 1.0f, 1e-4f);
    // The slanted side is y = 2x - 1. At x = 0.9 it reaches 0.8, so -0.5 is inside; at x = 0.1 it
    // reaches -0.8, so 0.8 is outside although still within the bounding box.
    EXPECT_TRUE(polygon->OverlapPoint({0.9f, -0.5f}));
    EXPECT_FALSE(polygon->OverlapPoint({0.1f, 0.8f}));

    auto* log = line->AddComponent<ContactRecorder>();
    Runtime::RunSeconds(4);
    // A single enter: with bounciness 0 the line must not leave the ground and land again.
    EXPECT_EQ(log->log, std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_NEAR(polygon->Bounds().Min().y, -3.5f, 0.03f) << "rests on the ground's top";
}

TEST_F(PolygonCollider2DTest, AStrokeWithAnEdgeColliderFallsAndRests) {
    MakeStaticBox("Ground", {0, -4}, {20, 1});
    std::vector<Vector2> stroke, left, right;
    for (int i = 0; i < 30; ++i) {
        // The sine crosses zero between samples 15 and 16 (0.2 × 15.7 is about pi), where its
        // curvature vanishes. This is the straight run that the shape count below allows for.
        Vector2 p{-1.5f + 0.1f * i, 0.5f * std::sin(0.2f * i)};
        stroke.push_back(p);
        left.push_back(p + Vector2(0, 0.1f));
        right.push_back(p - Vector2(0, 0.1f));
    }
    std::vector<Vector2> outline(left.begin(), left.end());
    // Out along the left side and back along the right, so that the 60 points form one closed loop
    // instead of crossing between the ends.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    SceneObject* line = MakeLineBody(outline, stroke, 0.2f);
    auto* edge = line->GetComponent<EdgeCollider2D>();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->PointCount(), 28);
    // 28 points less the two on the straight run leave 26 circles, joined by 25 rectangles.
    EXPECT_EQ(edge->ShapeCount(), 26 + 25)
        << "a circle per point, a rectangle per segment, except for two points where the wave runs straight";
    EXPECT_FLOAT_EQ(line->GetComponent<Rigidbody2D>()->Mass(), 1.0f) << "fixed mass whatever the shapes";
    Runtime::RunSeconds(4);
    Bounds b = line->GetComponent<PolygonCollider2D>()->Bounds();
    EXPECT_NEAR(b.Min().y, -3.5f, 0.05f);
    // The body must come to rest fully; a line that kept jittering on its many shapes would stay
    // awake.
    EXPECT_FALSE(line->GetComponent<Rigidbody2D>()->IsAwake());
}

TEST_F(PolygonCollider2DTest, RandomAndDegeneratePathsNeverAbort) {
    Tests::LogCapture quiet(LogType::Warning);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<Vector2>> paths = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},                         // collinear
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},                         // bow tie
        {{0, 0}, {1e-4f, 0}, {0, 1e-4f}},                         // below Box2D's resolution
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {0, 0}, {2, 0}}, // retraced
        {{0, 0}, {nan, 1}, {1, 1}, {1, 0}},
        {{0, 0}, {inf, 0}, {1, 1}},
        {{-3e9f, 0}, {3e9f, 0}, {0, 3e9f}},
        {{0, 0}, {1000, 0}, {1000, 0.001f}, {0, 0.001f}}, // a sliver
    };
    // A fixed seed repeats the same paths with a given standard library, so a reported index leads
    // back to its path.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::uniform_int_distribution<int> count(0, 40);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        // i % 7 runs from 0 to 6, so the exponent runs from -3 to 3; i = 9 gives 10^-1.
        float scale = std::pow(10.0f, static_cast<float>(i % 7) - 3.0f); // 1e-3 … 1e3
        std::vector<Vector2> path(static_cast<size_t>(count(rng)));
        for (auto& p : path) {
            p = {coordinate(rng) * scale, coordinate(rng) * scale};
            // Every fifth path is snapped to a grid of a quarter of its scale, which makes
            // repeated and collinear points likely. At scale 10, 3.4 becomes round(1.36) × 2.5 =
            // 2.5.
            if (i % 5 == 0)
                p = {std::round(p.x * 4 / scale) * scale / 4, std::round(p.y * 4 / scale) * scale / 4};
        }
        paths.push_back(std::move(path));
    }

    MakeStaticBox("Ground", {0, -3}, {50, 1});
    // Besides the plain scale: strongly uneven, mirrored, flattened to zero width, and shrunk to
    // almost nothing.
    const Vector3 scales[] = {{1, 1, 1}, {0.01f, 3, 1}, {-2, 1, 1}, {0, 1, 1}, {1e-4f, 1e-4f, 1}};
    int built = 0;
    Tests::LogCapture errors; // slivers may log; they must not abort
    for (size_t i = 0; i < paths.size(); ++i) {
        auto* o = SceneObject::Create("P" + std::to_string(i));
        o->GetTransform()->SetLocalScale(scales[i % 5]);
        o->GetTransform()->SetEulerAngles({0, 0, 17.0f * static_cast<float>(i)});
        auto* polygon = o->AddComponent<PolygonCollider2D>();
        polygon->SetPath(0, paths[i]);
        // A second path from elsewhere in the list of 312: object 50 gets path 350 % 312 = 38. At
        // multiples of 52 it is the same path again, laid over itself.
        polygon->SetPath(1, paths[(i * 7) % paths.size()]);
        // The remainders of i vary mass mode, edge radius and scale independently, so the paths
        // meet many combinations.
        o->AddComponent<Rigidbody2D>()->SetUseAutoMass(i % 2 == 0);
        auto* edge = o->AddComponent<EdgeCollider2D>();
        edge->SetPoints(paths[i]);
        edge->SetEdgeRadius(i % 3 == 0 ? 0.0f : 0.05f);
        built += polygon->ShapeCount() > 0;
        for (int step = 0; step < 5; ++step)
            Physics2D::Simulate(0.02f);
        // A NaN or infinity from a degenerate shape's mass or contacts would spread into the
        // position, so this catches it after the steps.
        Vector3 p = o->GetTransform()->Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
        // One at a time: a pile of hundreds of overlapping bodies would only test patience.
        o->SetActive(false);
    }
    // Guards against the loop passing because nothing was built. Objects with zero x scale have no
    // area, so the bound stays well below the 312 paths.
    EXPECT_GT(built, 150) << "the random paths mostly have area";
}

TEST_F(PolygonCollider2DTest, PathsChangedAtRunTimeTakeEffect) {
    auto* o = SceneObject::Create("Shape");
    auto* polygon = o->AddComponent<PolygonCollider2D>();
    // A new collider has no default outline, hence no shapes until a path is set.
    EXPECT_EQ(polygon->ShapeCount(), 0);
    // An L: concave, so it takes more than one convex piece.
    polygon->SetPath(0, std::vector<Vector2>{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_GE(polygon->ShapeCount(), 2);
    EXPECT_TRUE(polygon->OverlapPoint({0.5f, 2.5f}));
    // In the notch of the L, which a convex hull of the same points would cover.
    EXPECT_FALSE(polygon->OverlapPoint({2, 2}));
    // Setting index 1 grows the path count to two. The triangle lies in the notch, apart from the
    // L, so the hit at (2.4, 2.1) can come from this path alone.
    polygon->SetPath(1, std::vector<Vector2>{{2, 2}, {2.5f, 2}, {2.5f, 2.5f}});
    EXPECT_EQ(polygon->PathCount(), 2);
    EXPECT_TRUE(polygon->OverlapPoint({2.4f, 2.1f}));
    // Dropping the paths must remove their shapes too: (0.5, 0.5) was inside the L's corner.
    polygon->SetPathCount(0);
    EXPECT_EQ(polygon->ShapeCount(), 0);
    EXPECT_FALSE(polygon->OverlapPoint({0.5f, 0.5f}));
}
