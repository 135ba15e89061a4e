/*
 * Checks the shapes that 2D colliders build from their settings and their object's transform,
 * through world bounds, point tests, closest points, shape counts and the mass they give a body.
 * Most results are read right after a change with no frame in between, so the read itself has to
 * reflect the new settings. Frames run only where balls must come to rest or bad numbers must
 * reach the simulation.
 */
#include "Engine/Physics2D/Collider2D.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Engine;
using Tests::MakeBall;
using Tests::MakeStaticBox;

namespace {
class Collider2DTest : public Tests::EngineFixture {};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
} // namespace

TEST_F(Collider2DTest, ShapesFollowOffsetRotationAndScale) {
    struct Case {
        const char* name;
        // Called after the object's position, angle and scale are set, so the collider is created
        // under its final transform.
        std::function<Collider2D*(SceneObject*)> add;
        Vector2 position;
        float angle;
        Vector3 scale;
        Vector2 min, max; // expected world bounds
        Vector2 inside, outside;
    };
    const Case cases[] = {
        {"box",
         [](SceneObject* o) {
             // The centre moves to 10 + 1 = 11, so the box spans 10 to 12. Without the offset it
             // would span 9 to 11, and both test points would give the opposite answer.
             auto* c = o->AddComponent<BoxCollider2D>();
             c->SetSize({2, 1});
             c->SetOffset({1, 0});
             return c;
         },
         {10, 0},
         0,
         {1, 1, 1},
         {10, -0.5f},
         {12, 0.5f},
         {11.9f, 0.4f},
         {9.9f, 0}},
        {"box turned and stretched",
         [](SceneObject* o) {
             // Scale comes before rotation: 2×1 becomes 4×3, and the quarter turn makes it 3 wide
             // and 4 high. The other order would give 2 by 6.
             auto* c = o->AddComponent<BoxCollider2D>();
             c->SetSize({2, 1});
             return c;
         },
         {0, 0},
         90,
         {2, 3, 1},
         {-1.5f, -2},
         {1.5f, 2},
         {1.4f, 1.9f},
         {1.6f, 0}},
        {"box mirrored",
         [](SceneObject* o) {
             // The negative scale flips the offset to -1 but must not turn the shape inside out:
             // it still spans -1.5 to -0.5.
             auto* c = o->AddComponent<BoxCollider2D>();
             c->SetOffset({1, 0});
             return c;
         },
         {0, 0},
         0,
         {-1, 1, 1},
         {-1.5f, -0.5f},
         {-0.5f, 0.5f},
         {-1, 0},
         {1, 0}},
        {"circle scales by the larger axis",
         [](SceneObject* o) {
             // The radius becomes 1 · 3 = 3. The outside point lies within the bounds but about
             // 3.11 from the centre, so a test against the bounds alone would fail here.
             auto* c = o->AddComponent<CircleCollider2D>();
             c->SetRadius(1);
             return c;
         },
         {0, 5},
         0,
         {3, 1, 1},
         {-3, 2},
         {3, 8},
         {0, 7.9f},
         {2.2f, 7.2f}},
        {"capsule",
         [](SceneObject* o) {
             // The caps have radius 0.5 and are centred at y = ±1. The outside point is in the
             // corner of the bounds, about 0.64 from the upper centre.
             auto* c = o->AddComponent<CapsuleCollider2D>();
             c->SetSize({1, 3});
             return c;
         },
         {0, 0},
         0,
         {1, 1, 1},
         {-0.5f, -1.5f},
         {0.5f, 1.5f},
         {0, 1.45f},
         {0.45f, 1.45f}},
        {"capsule lying",
         [](SceneObject* o) {
             // The y scale doubles the thickness to 2, so the caps have radius 1 and centres at x
             // = ±1. The outside point is about 1.27 from the right one.
             auto* c = o->AddComponent<CapsuleCollider2D>();
             c->SetSize({4, 1});
             c->SetDirection(CapsuleDirection2D::Horizontal);
             return c;
         },
         {0, 0},
         0,
         {1, 2, 1},
         {-2, -1},
         {2, 1},
         {1.9f, 0},
         {1.9f, 0.9f}},
        {"thick edge",
         [](SceneObject* o) {
             // The radius widens the bounds by 0.25 on each side. The point (1, 1) lies on the
             // line from the last point back to the first, so it would be hit if the path were
             // closed or filled.
             auto* c = o->AddComponent<EdgeCollider2D>();
             c->SetPoints(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 2}});
             c->SetEdgeRadius(0.25f);
             return c;
         },
         {0, 0},
         0,
         {1, 1, 1},
         {-0.25f, -0.25f},
         {2.25f, 2.25f},
         {2.2f, 1},
         {1, 1}},
    };
    for (const Case& c : cases) {
        auto* o = SceneObject::Create(c.name);
        o->GetTransform()->SetPosition(c.position);
        o->GetTransform()->SetEulerAngles({0, 0, c.angle});
        o->GetTransform()->SetLocalScale(c.scale);
        Collider2D* collider = c.add(o);
        Bounds b = collider->Bounds();
        ExpectNear(b.Min().XY(), c.min, 1e-3f, std::string(c.name) + " min");
        ExpectNear(b.Max().XY(), c.max, 1e-3f, std::string(c.name) + " max");
        EXPECT_TRUE(collider->OverlapPoint(c.inside)) << c.name;
        EXPECT_FALSE(collider->OverlapPoint(c.outside)) << c.name;
        // A point inside a shape is its own closest point, so the comparison is exact.
        EXPECT_EQ(collider->ClosestPoint(c.inside), c.inside) << c.name;
        o->SetActive(false);
    }
}

TEST_F(Collider2DTest, ClosestPointLiesOnTheOutline) {
    auto* box = MakeStaticBox("Box", {0, 0}, {2, 2})->GetComponent<BoxCollider2D>();
    ExpectNear(box->ClosestPoint({5, 0.5f}), {1, 0.5f}, 1e-4f, "beside a face");
    ExpectNear(box->ClosestPoint({3, 3}), {1, 1}, 1e-4f, "off a corner");
    auto* circle = MakeBall("Ball", {10, 0}, 1)->GetComponent<CircleCollider2D>();
    ExpectNear(circle->ClosestPoint({10, 5}), {10, 1}, 1e-4f, "circle");
    circle->SetEnabled(false);
    EXPECT_EQ(circle->ClosestPoint({10, 5}), Vector2(10, 5)) << "no shapes: the point itself";
    EXPECT_EQ(circle->Bounds().Size(), Vector3::Zero());
}

TEST_F(Collider2DTest, ThinEdgesBlockFromBothSidesAndThickOnesCarryMass) {
    auto* floor = SceneObject::Create("Floor");
    auto* edge = floor->AddComponent<EdgeCollider2D>();
    // Three points make two segments. Both balls meet the level one at y = 0, and each stops with
    // its centre one radius of 0.25 away, on its own side.
    edge->SetPoints(std::vector<Vector2>{{-5, 0}, {0, 0}, {5, 1}});
    EXPECT_EQ(edge->ShapeCount(), 2);
    SceneObject* falling = MakeBall("Falling", {-2, 3}, 0.25f);
    SceneObject* rising = MakeBall("Rising", {-2, -3}, 0.25f);
    // Reversed gravity makes this ball fall upwards into the edge from below.
    rising->GetComponent<Rigidbody2D>()->SetGravityScale(-1);
    Runtime::RunSeconds(3);
    EXPECT_NEAR(falling->GetTransform()->Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(rising->GetTransform()->Position().y, -0.25f, 0.02f) << "stopped under the edge";

    auto* stick = SceneObject::Create("Stick");
    stick->GetTransform()->SetPosition({20, 0});
    auto* body = stick->AddComponent<Rigidbody2D>();
    // The mass now follows the shapes' area, so the later edits to the edge show up in Mass() at
    // once.
    body->SetUseAutoMass(true);
    auto* thick = stick->AddComponent<EdgeCollider2D>();
    thick->SetPoints(std::vector<Vector2>{{0, 0}, {2, 0}});
    EXPECT_NEAR(body->Mass(), 0.0f, 1e-6f) << "a thin edge has no area";
    thick->SetEdgeRadius(0.5f);
    EXPECT_NEAR(body->Mass(), 2.0f * 1.0f + 3.14159265f * 0.25f * 2.0f, 1e-3f)
        << "rectangle plus a circle at each end (they overlap it: Box2D sums them)";
    thick->SetPoints(std::vector<Vector2>{{1, 1}});
    EXPECT_EQ(thick->ShapeCount(), 1) << "one point with a radius: a circle";
    thick->SetEdgeRadius(0);
    EXPECT_EQ(thick->ShapeCount(), 0);
}

TEST_F(Collider2DTest, ThickEdgesMakeNoShapesForPointsOnAStraightRun) {
    // A drawn line samples a point every few pixels; each would be a circle and a box, and Box2D's
    // contact search slows with every shape a body has.
    std::vector<Vector2> bend;
    for (int i = 0; i <= 40; ++i)
        bend.emplace_back(0.1f * static_cast<float>(i), 0.0f);
    // Starts at 1 so that the corner (4, 0) is not added twice.
    for (int i = 1; i <= 40; ++i)
        bend.emplace_back(4.0f, 0.1f * static_cast<float>(i));
    auto* edge = SceneObject::Create("Line")->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.1f);
    // The first 41 points are the level run alone, from x = 0 to 4.
    edge->SetPoints(std::vector<Vector2>(bend.begin(), bend.begin() + 41));
    EXPECT_EQ(edge->ShapeCount(), 3) << "two end circles and one box";
    edge->SetPoints(bend);
    EXPECT_EQ(edge->ShapeCount(), 5) << "the corner keeps its circle";
    // The last point is about 0.099 from the corner and beyond the ends of both boxes, so only the
    // corner's circle covers it.
    for (Vector2 p : {Vector2(0.05f, 0.09f), Vector2(2, -0.09f), Vector2(4.09f, 4), Vector2(4.07f, -0.07f)})
        EXPECT_TRUE(edge->OverlapPoint(p)) << p.x << "," << p.y;
    EXPECT_FALSE(edge->OverlapPoint({2, 0.15f}));
    // A slight curve is not a straight run.
    std::vector<Vector2> arc;
    for (int i = 0; i <= 40; ++i) {
        // On a radius of 5, steps of 0.02 radians put the points about 0.1 apart, as in the bend
        // above, but each one turns the line a little.
        const float a = 0.02f * static_cast<float>(i);
        arc.emplace_back(5 * std::sin(a), 5 - 5 * std::cos(a));
    }
    edge->SetPoints(arc);
    EXPECT_GT(edge->ShapeCount(), 9);
}

TEST_F(Collider2DTest, BadNumbersNeverReachBox2D) {
    Tests::LogCapture errors;
    // Here the bad values come from a content file instead of setter calls. The body and its box
    // must still end up usable, with a shape and a positive mass.
    WriteContent("Bad.json", R"({"components": [{"type": "Rigidbody2D", "mass": -2},
        {"type": "BoxCollider2D", "density": -3, "size": [-1, 0.5]}]})");
    SceneObject* loaded = Instantiate(Resources::LoadTemplate("Bad"));
    ASSERT_TRUE(loaded);
    EXPECT_GT(loaded->GetComponent<BoxCollider2D>()->ShapeCount(), 0) << "a negative size is a size";
    EXPECT_GT(loaded->GetComponent<Rigidbody2D>()->Mass(), 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    SceneObject* ball = MakeBall("Ball", {0, 3});
    SceneObject* wall = MakeStaticBox("Wall", {5, 0}, {1, 1});
    // One frame with good values first, so the bad ones reach bodies that are already being
    // simulated.
    Runtime::RunFrame();
    ball->GetTransform()->SetPosition({nan, 0});
    wall->GetTransform()->SetPosition({std::numeric_limits<float>::infinity(), 0});
    ball->GetComponent<Rigidbody2D>()->SetVelocity({nan, 1});
    ball->GetComponent<Rigidbody2D>()->AddForce({0, nan});
    Runtime::RunFrames(5);
    EXPECT_TRUE(std::isfinite(ball->GetComponent<Rigidbody2D>()->Position().x));
    EXPECT_FALSE(errors.Lines().empty());
}
