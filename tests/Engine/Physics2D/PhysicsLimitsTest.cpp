/*
 * Checks that values too large or not finite for the 2D physics are refused with a logged error
 * and leave the simulation as if the call had not been made, while large but workable ones take
 * effect without a message. RunWith resets the engine, builds a World, makes one call on it, runs
 * 30 frames and returns the State text. The tests compare that text with the one from a run
 * without a call, so they depend on equal runs giving equal text.
 */
#include "Engine/Physics2D/PhysicsLimits.h"

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class PhysicsLimitsTest : public Tests::EngineFixture {};

// A falling body with one collider of each kind (the non-box ones on children), resting on a ground.
struct World {
    // World frees none of these. They belong to the scene built after the latest reset, so a World
    // must not be used past the next one.
    SceneObject* root;
    Rigidbody2D* body;
    BoxCollider2D* box;
    CircleCollider2D* circle;
    CapsuleCollider2D* capsule;
    EdgeCollider2D* edge;
    PolygonCollider2D* polygon;

    World() {
        Tests::MakeStaticBox("Ground", {0, -1}, {20, 1});
        root = SceneObject::Create("Thing");
        root->GetTransform()->SetPosition(Vector2{0, 2});
        body = root->AddComponent<Rigidbody2D>();
        box = root->AddComponent<BoxCollider2D>();
        circle = Child("Circle")->AddComponent<CircleCollider2D>();
        capsule = Child("Capsule")->AddComponent<CapsuleCollider2D>();
        edge = Child("Edge")->AddComponent<EdgeCollider2D>();
        edge->SetPoints(std::vector<Vector2>{{-1, 0}, {1, 0}});
        edge->SetEdgeRadius(0.1f);
        polygon = Child("Polygon")->AddComponent<PolygonCollider2D>();
        polygon->SetPoints(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
    }
    SceneObject* Child(const std::string& name) {
        auto* o = SceneObject::Create(name);
        o->GetTransform()->SetParent(root->GetTransform(), false);
        return o;
    }
    // Everything a refused call could have changed, as one comparable text.
    std::string State() const {
        // Text makes a NaN comparable, where the float would differ even from itself. It has six
        // decimals, so smaller differences do not show.
        auto v = [](Vector2 p) { return std::to_string(p.x) + "," + std::to_string(p.y) + " "; };
        // Settings alone would miss a change that only reached the simulation, so the pose, the
        // velocities, the mass centre, the shape counts and the bounds are read too.
        return v(box->Size()) + v(box->Offset()) + std::to_string(circle->Radius()) + " " +
               v(capsule->Size()) + std::to_string(edge->EdgeRadius()) + " " +
               std::to_string(edge->PointCount()) + " " + std::to_string(polygon->GetPath(0).size()) + " " +
               v(body->Position()) + v(body->Velocity()) + std::to_string(body->AngularVelocity()) + " " +
               v(body->CenterOfMass()) + " " + std::to_string(box->ShapeCount()) + " " +
               std::to_string(circle->ShapeCount()) + " " + v(box->Bounds().Size().XY());
    }
};

// The world after a call and 30 frames, as State() reads it.
std::string RunWith(const std::function<void(World&)>& call) {
    Runtime::Reset();
    World w;
    Runtime::RunFrame();
    (void)w.State(); // every shape built before the call
    // Without a call this is the baseline run. It goes through the same steps, so any difference
    // in the text comes from the call.
    if (call) call(w);
    Runtime::RunFrames(30);
    const Vector2 p = w.body->Position();
    // Checked apart from the text, so that a baseline that was itself broken could not match an
    // equally broken case.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    return w.State();
}

// Puts the circle below the body under one object per scale, each scaled by it.
void NestUnderScales(World& w, std::initializer_list<float> scales) {
    Transform* parent = w.root->GetTransform();
    // Each level hangs under the one before, so the scales multiply: 50 and 50 enlarge the circle
    // 2500 times.
    for (float scale : scales) {
        auto* level = SceneObject::Create("Level");
        level->GetTransform()->SetParent(parent, false);
        level->GetTransform()->SetLocalScale({scale, scale, 1});
        parent = level->GetTransform();
    }
    w.circle->GetTransform()->SetParent(parent, false);
}

} // namespace

TEST_F(PhysicsLimitsTest, CallsPastWhatBox2DTakesAreRefusedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(World&)> call;
    };
    const std::vector<Case> cases = {
        {"box size 1e30",
         [](World& w) {
             // Finite, but its square is past the largest float, about 3.4e38, so an area computed
             // from it would be infinite.
             w.box->SetSize({1e30f, 1e30f});
         }},
        {"box size 1e10",
         [](World& w) {
             // Even squared this fits in a float, so the bound is well below the point of
             // overflow.
             w.box->SetSize({1e10f, 1});
         }},
        {"box size NaN",
         [nan](World& w) {
             w.box->SetSize({nan, 1});
         }},
        {"circle radius 1e30", [](World& w) { w.circle->SetRadius(1e30f); }},
        {"circle radius infinite", [inf](World& w) { w.circle->SetRadius(inf); }},
        {"capsule size 1e20",
         [](World& w) {
             w.capsule->SetSize({1, 1e20f});
         }},
        {"edge radius 1e30", [](World& w) { w.edge->SetEdgeRadius(1e30f); }},
        {"edge point 1e30",
         [](World& w) {
             // Has two points, like the edge it would replace, so the point count in State cannot
             // show the change; the mass centre and the motion have to. The polygon case below
             // swaps three points for three in the same way.
             w.edge->SetPoints(std::vector<Vector2>{{0, 0}, {1e30f, 0}});
         }},
        {"polygon point NaN",
         [nan](World& w) {
             w.polygon->SetPoints(std::vector<Vector2>{{0, 0}, {nan, 0}, {0, 1}});
         }},
        {"collider offset 1e15",
         [](World& w) {
             w.box->SetOffset({1e15f, 0});
         }},
        {"body position 1e30",
         [](World& w) {
             w.body->SetPosition({1e30f, 0});
         }},
        {"body moved to 1e20",
         [](World& w) {
             w.body->MovePosition({0, 1e20f});
         }},
        {"velocity 1e30",
         [](World& w) {
             w.body->SetVelocity({1e30f, 0});
         }},
        {"velocity NaN",
         [nan](World& w) {
             w.body->SetVelocity({0, nan});
         }},
        {"angular velocity 1e30", [](World& w) { w.body->SetAngularVelocity(1e30f); }},
        {"force 1e30",
         [](World& w) {
             w.body->AddForce({1e30f, 0});
         }},
        {"impulse 1e30",
         [](World& w) {
             w.body->AddForce({0, 1e30f}, ForceMode2D::Impulse);
         }},
        {"force at a point 1e30 away",
         [](World& w) {
             // The force is ordinary and acts along x, towards the far point, so its torque would
             // be small as well. The point alone is out of range.
             w.body->AddForceAtPosition({1, 0}, {1e30f, 0});
         }},
        {"torque infinite", [inf](World& w) { w.body->AddTorque(inf); }},
        {"centre of mass 1e30",
         [](World& w) {
             w.body->SetCenterOfMass({1e30f, 0});
         }},
        // Each of these turned the pose to NaN within a few steps.
        {"density 3e38", [](World& w) { w.box->SetDensity(3e38f); }},
        {"mass 3e38", [](World& w) { w.body->SetMass(3e38f); }},
        {"gravity scale 3e38", [](World& w) { w.body->SetGravityScale(3e38f); }},
        {"child scale 1e15",
         [](World& w) {
             // This case and the two after it arrive through a transform and not through a setter
             // of the physics classes.
             w.circle->GetTransform()->SetLocalScale({1e15f, 1e15f, 1});
         }},
        {"transform moved to 1e30",
         [](World& w) {
             w.root->GetTransform()->SetPosition(Vector2{1e30f, 0});
         }},
        // Each scale within what content may give, their product past the bound.
        {"nested scales 1e4 x 1e4 x 1e4",
         [](World& w) {
             // The product is 1e12. Looking at each object's own scale would not catch it.
             NestUnderScales(w, {1e4f, 1e4f, 1e4f});
         }},
    };
    const std::string untouched = RunWith(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so an error logged by one cannot count for the next. It has
        // to exist before RunWith makes the call.
        Tests::LogCapture errors;
        EXPECT_EQ(RunWith(c.call), untouched) << "the refused call changed the world";
        EXPECT_FALSE(errors.Lines().empty()) << "refused without a word";
    }
}

// The counterpart to the test above: without it, bounds that refused nearly everything would still
// pass.
TEST_F(PhysicsLimitsTest, EverythingAStageUsesIsWellWithinTheBounds) {
    struct Case {
        const char* what;
        std::function<void(World&)> call;
    };
    const std::vector<Case> cases = {
        {"box size 9000",
         [](World& w) {
             // A long, flat box: wide, but far below the 1e10 refused above.
             w.box->SetSize({9000, 1});
         }},
        {"circle radius 0.001", [](World& w) { w.circle->SetRadius(0.001f); }},
        {"velocity 500",
         [](World& w) {
             w.body->SetVelocity({500, 0});
         }},
        {"impulse 1e6",
         [](World& w) {
             w.body->AddForce({0, 1e6f}, ForceMode2D::Impulse);
         }},
        {"nested scales 50 x 50",
         [](World& w) {
             NestUnderScales(w, {50, 50});
         }},
    };
    const std::string untouched = RunWith(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tests::LogCapture errors;
        // The text must differ here, which proves the call took effect and was not dropped in
        // silence.
        EXPECT_NE(RunWith(c.call), untouched);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    }
}
