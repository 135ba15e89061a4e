/*
 * Checks how rigid bodies behave through the engine's own scene objects, transforms and fixed
 * steps, with expected values worked out by hand from shape sizes and gravity. A test builds boxes
 * and balls, advances time with the Runtime helpers or a single Physics2D::Simulate call, then
 * reads the result back from the transform or the body. Resting heights follow from geometry: the
 * top of the ground plus half the height of what lies on it. Tolerances are tight where a formula
 * is exact and looser where contact leaves a small gap or overlap.
 */
#include "Engine/Physics2D/Rigidbody2D.h"

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/SceneManager.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Engine;
using Tests::MakeBall;
using Tests::MakeBox;
using Tests::MakeStaticBox;

namespace {
class Rigidbody2DTest : public Tests::EngineFixture {};

float Y(SceneObject* o) {
    return o->GetTransform()->Position().y;
}
} // namespace

TEST_F(Rigidbody2DTest, FallsUnderGravityAndComesToRestOnAStaticBox) {
    MakeStaticBox("Ground", {0, 0}, {20, 1});
    SceneObject* ball = MakeBall("Ball", {1, 3});
    auto* body = ball->GetComponent<Rigidbody2D>();

    // Short enough that the ball is still in the air: it has 2 units to fall before it touches,
    // and the formula below holds only for free fall.
    Runtime::RunFrames(15);
    // Box2D integrates velocity, then position: after n steps of dt the drop is g dt² n(n+1)/2.
    auto n = static_cast<float>(Runtime::FixedStepCount());
    // Guards against a vacuous check: with no steps taken, the expected drop and speed would both
    // be 0 and a body that never moved would pass.
    ASSERT_GT(n, 5.0f);
    float dt = Time::FixedDeltaTime();
    EXPECT_NEAR(Y(ball), 3.0f - 9.81f * dt * dt * n * (n + 1) / 2, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * dt * n, 1e-4f);

    Runtime::RunSeconds(3);
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f) << "rests on the box's top at 0.5";
    EXPECT_NEAR(ball->GetTransform()->Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().Magnitude(), 0.0f, 1e-3f);
    EXPECT_FALSE(body->IsAwake());
}

TEST_F(Rigidbody2DTest, KinematicBodyStaysPutUntilMadeDynamic) {
    MakeStaticBox("Ground", {0, 0}, {20, 1});
    SceneObject* box = MakeBox("Box", {0, 4}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* body = box->GetComponent<Rigidbody2D>();
    Runtime::RunSeconds(1);
    EXPECT_EQ(box->GetTransform()->Position(), Vector3(0, 4, 0));
    EXPECT_TRUE(body->IsKinematic());

    // The switch must take effect on a live body. The box then falls from 4 to 1.0, which is the
    // ground's top at 0.5 plus its own half height of 0.5.
    body->SetBodyType(RigidbodyType2D::Dynamic);
    Runtime::RunSeconds(3);
    EXPECT_NEAR(Y(box), 1.0f, 0.02f);
}

TEST_F(Rigidbody2DTest, KinematicMovesGoExactlyWhereTold) {
    SceneObject* mover = MakeBox("Mover", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* body = mover->GetComponent<Rigidbody2D>();
    body->SetVelocity({1, 0});
    Runtime::RunSeconds(1);
    EXPECT_NEAR(mover->GetTransform()->Position().x, 1.0f, 1e-4f) << "no gravity, constant velocity";
    EXPECT_NEAR(Y(mover), 0.0f, 1e-6f);

    // The velocity from the first part has to be cleared, or it would still be there when the test
    // checks that MovePosition leaves none behind.
    body->SetVelocity({0, 0});
    body->MovePosition({3, 2});
    body->MoveRotation(90);
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(mover->GetTransform()->Position(), Vector3(3, 2, 0));
    EXPECT_NEAR(mover->GetTransform()->EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(body->Velocity(), Vector2(0, 0)) << "the move leaves no velocity behind";

    // The crate's left side is at 4.05 - 0.5 = 3.55 and the mover's right side at 3.5, so they
    // start 0.05 apart. The move to 3.2 brings the mover's side to 3.7, past the gap.
    SceneObject* crate = MakeBox("Crate", {4.05f, 2}, {1, 1});
    // Without gravity the crate hangs level with the mover, so a sideways speed can only come from
    // the push.
    crate->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Physics2D::Simulate(0.02f); // the crate settles before the mover reaches it
    body->MovePosition({3.2f, 2});
    Physics2D::Simulate(0.02f);
    // Covering 0.2 in one 0.02 s step amounts to 10 units per second, so a crate that is really
    // pushed clears the threshold of 1 easily. A mover that was merely teleported would give it no
    // such speed.
    EXPECT_GT(crate->GetComponent<Rigidbody2D>()->Velocity().x, 1.0f) << "moves push what is in the way";
}

// A body made inside another slides out at the depenetration speed rather than being shot out; one
// made in the clear falls and lands as ever.
TEST_F(Rigidbody2DTest, ANewBodyIsPushedOutOfAnOverlapGently) {
    MakeStaticBox("Ground", {0, 0}, {20, 2}); // top at y = 1
    struct Case {
        const char* what;
        float limit;
        float maxRiseIn02s;
    };
    // The same overlap runs twice, once with the default limit and once with 0, which turns the
    // limit off.
    for (Case c : {Case{"limited", Rigidbody2D::kDefaultMaxDepenetrationSpeed, 0.2f},
                   Case{"unlimited", 0.0f, 10.0f}}) {
        SceneObject* box = MakeBox(c.what, {3, 0.6f}, {2, 0.4f}); // sunk 0.6 deep into the ground
        auto* body = box->GetComponent<Rigidbody2D>();
        body->SetMaxDepenetrationSpeed(c.limit);
        Runtime::RunSeconds(0.2f);
        float rise = Y(box) - 0.6f;
        if (c.limit > 0) {
            // The bound is speed times time, plus 0.01 of slack. The lower bound below is needed
            // too, since a body stuck in the ground would also satisfy this one.
            EXPECT_LE(rise, c.limit * 0.2f + 0.01f) << "slides out no faster than the limit";
            EXPECT_GT(rise, 0.05f) << "but does slide out";
            EXPECT_TRUE(body->IsSettling());
        } else {
            EXPECT_GT(rise, 0.4f) << "Box2D alone pushes it out at once";
        }
        Runtime::RunSeconds(2.0f);
        // The ground's top at 1 plus half the box's height of 0.4 gives 1.2, so the box has to
        // rise 0.6 in all, whichever way it was pushed out.
        EXPECT_NEAR(Y(box), 1.2f, 0.03f) << c.what << ": ends resting on the ground";
        EXPECT_LT(body->Velocity().Magnitude(), 0.05f) << c.what;
        EXPECT_FALSE(body->IsSettling());
        // Both cases use the same spot, so the first box must be gone before the second is made,
        // or the two would push on each other.
        Object::Destroy(box);
        Runtime::RunFrames(1);
    }

    // Starts with its bottom at 2.8, well above the ground, and at x = -3, away from where the
    // sunken boxes were.
    SceneObject* drop = MakeBox("Drop", {-3, 3}, {1, 0.4f});
    auto* dropBody = drop->GetComponent<Rigidbody2D>();
    Runtime::RunFrames(2);
    EXPECT_FALSE(dropBody->IsSettling()) << "nothing to push it out of";
    Runtime::RunSeconds(0.6f);
    // Free fall covers about 9.81 * 0.6² / 2 = 1.77 in this time, so a body that is not held back
    // is well below 2.
    EXPECT_LT(Y(drop), 2.0f) << "falls freely";
    Runtime::RunSeconds(1.0f);
    EXPECT_NEAR(Y(drop), 1.2f, 0.03f) << "and lands on the ground, not in it";
}

TEST_F(Rigidbody2DTest, MassIsTheValueSetOrComesFromTheShapes) {
    SceneObject* o = MakeBox("Box", {0, 5}, {2, 1});
    auto* body = o->GetComponent<Rigidbody2D>();
    auto* box = o->GetComponent<BoxCollider2D>();
    box->SetDensity(3);
    box->SetOffset({1, 0});
    // With automatic mass off, the density of 3 no longer decides the total, which would be 6. The
    // shapes still determine the centre and how the mass is spread. No step runs in this test, so
    // the getters must be right straight after the setters.
    body->SetUseAutoMass(false);
    body->SetMass(2);
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    EXPECT_NEAR(body->CenterOfMass().x, 1.0f, 1e-5f) << "the shapes place the centre of mass";
    // Inertia of a 2×1 box about its centre is m(w² + h²)/12, scaled to the mass set.
    EXPECT_NEAR(body->Inertia(), 2.0f * 5.0f / 12.0f, 1e-4f);

    body->SetUseAutoMass(true);
    EXPECT_NEAR(body->Mass(), 6.0f, 1e-4f) << "density × area";
    // The area drops from 2 to 1, so density 3 now gives 3. Resizing a collider has to refresh the
    // mass of the body it belongs to.
    box->SetSize({1, 1});
    EXPECT_NEAR(body->Mass(), 3.0f, 1e-4f) << "follows the shapes";

    body->SetUseAutoMass(false);
    body->SetCenterOfMass({-1, 0});
    // The body sits unrotated at x = 0, so the local centre of -1 is also the world one. The value
    // set replaces the 1 that the shapes gave.
    EXPECT_NEAR(body->WorldCenterOfMass().x, -1.0f, 1e-5f);
    // A negative mass must not reach the simulation; whatever is kept instead has to be above
    // zero.
    body->SetMass(-5);
    EXPECT_GT(body->Mass(), 0.0f);
}

TEST_F(Rigidbody2DTest, TransformsMovedByCodeTeleportBodiesAndWakeWhatRestedOnThem) {
    SceneObject* ground = MakeStaticBox("Ground", {0, 0}, {20, 1});
    SceneObject* ball = MakeBall("Ball", {0, 1.2f});
    Runtime::RunSeconds(3);
    // The ball must be asleep here, or the next part would not show that moving the ground wakes
    // it.
    ASSERT_FALSE(ball->GetComponent<Rigidbody2D>()->IsAwake());

    ground->GetTransform()->SetPosition({0, -5});
    Runtime::RunSeconds(2);
    // The ground's top is now at -4.5, and the ball's radius of 0.5 puts its centre at -4. A body
    // left asleep would hang at 1.
    EXPECT_NEAR(Y(ball), -4.0f, 0.02f) << "the ball followed the moved ground down";

    ball->GetTransform()->SetPosition({3, 10});
    ball->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 30));
    // One step carries the transform's new pose into the body. Gravity moves the ball only about
    // 9.81 * 0.02² = 0.004 in that step, which the tolerance of 0.01 on y allows for.
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(ball->GetTransform()->Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(Y(ball), 10.0f, 0.01f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->Rotation(), 30.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, CollidersBelowABodyMoveWithItAndTurnStaticWithoutIt) {
    MakeStaticBox("Ground", {0, 0}, {20, 1});
    auto* cart = SceneObject::Create("Cart");
    cart->GetTransform()->SetPosition({0, 4});
    auto* body = cart->AddComponent<Rigidbody2D>();
    // The cart has no collider of its own: the body's only shape belongs to the child. The mass is
    // therefore centred on the wheel, and the pair lands without tipping.
    auto* wheel = SceneObject::Create("Wheel", cart->GetTransform());
    wheel->GetTransform()->SetLocalPosition({2, 0});
    wheel->GetTransform()->SetLocalScale({2, 2, 1});
    auto* shape = wheel->AddComponent<CircleCollider2D>();
    ASSERT_EQ(shape->AttachedRigidbody(), body);

    Runtime::RunSeconds(3);
    EXPECT_NEAR(wheel->GetTransform()->Position().y, 1.5f, 0.02f) << "radius 0.5 scaled by 2 rests on y 0.5";
    Bounds b = shape->Bounds();
    EXPECT_NEAR(b.Size().x, 2.0f, 1e-3f);

    body->SetEnabled(false);
    EXPECT_EQ(shape->AttachedRigidbody(), nullptr);
    EXPECT_GT(shape->ShapeCount(), 0) << "the collider stays, now static";
    // Dropped exactly above the wheel's centre so that it balances there: wheel radius 1 plus ball
    // radius 0.5 gives the 1.5 expected below.
    auto* ball = MakeBall("Ball", wheel->GetTransform()->Position().XY() + Vector2(0, 3));
    Runtime::RunSeconds(2);
    EXPECT_NEAR(Y(ball), wheel->GetTransform()->Position().y + 1.5f, 0.03f) << "lands on the static wheel";

    body->SetEnabled(true);
    EXPECT_EQ(shape->AttachedRigidbody(), body);
    // Destroys the component and leaves the cart alive. After the next frame the collider must
    // have turned static, just as when the body was disabled.
    Object::Destroy(body);
    Runtime::RunFrame();
    EXPECT_EQ(shape->AttachedRigidbody(), nullptr);
    EXPECT_GT(shape->ShapeCount(), 0);
}

TEST_F(Rigidbody2DTest, RunsAreDeterministicAndSurviveAReset) {
    // Builds a pile of alternating boxes and balls with different spins, lets it collapse and
    // returns the pose of each root object as a flat list of x, y and angle. The many contacts
    // make a small difference in solving order likely to show.
    auto run = [] {
        MakeStaticBox("Ground", {0, 0}, {20, 1});
        for (int i = 0; i < 12; ++i) {
            auto* o = i % 2 ? MakeBall("B", {0.3f * i - 2, 2.0f + i}, 0.4f)
                            : MakeBox("B", {0.25f * i - 1, 2.0f + i}, {0.7f, 0.5f});
            o->GetComponent<Rigidbody2D>()->SetAngularVelocity(37.0f * i);
        }
        Runtime::RunSeconds(3);
        std::vector<float> pose;
        for (SceneObject* o : SceneManager::GetActiveScene().GetRootObjects()) {
            Vector3 p = o->GetTransform()->Position();
            pose.insert(pose.end(), {p.x, p.y, o->GetTransform()->EulerAngles().z});
        }
        return pose;
    };
    std::vector<float> first = run();
    // Clears the first pile so that the second run starts from an empty scene, with no state
    // carried over.
    Runtime::Reset();
    std::vector<float> second = run();
    // The sizes must match first, because memcmp reads as many floats from the second list as the
    // first one holds. Comparing bytes is stricter than ==, which treats 0 and -0 as equal.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0)
        << "bit for bit, after a reset in between";
}

// Uses no fixture, so the test resets the runtime itself before and after.
TEST(Rigidbody2DFarShapes, ShapesFarFromTheBodyDoNotAbort) {
    // Box2D asserts when shapes lie so far from their body that the inertia cancels in float.
    Engine::Runtime::Reset();
    Engine::SceneObject* body = Engine::SceneObject::Create("Body");
    auto* rb = body->AddComponent<Engine::Rigidbody2D>();
    Engine::SceneObject* far = Engine::SceneObject::Create("Far", body->GetTransform());
    // The squared distance is 2e12, where neighbouring floats are 131072 apart, so a small box's
    // own inertia is lost in rounding.
    far->GetTransform()->SetLocalPosition({1e6f, 1e6f, 0});
    auto* box = far->AddComponent<Engine::BoxCollider2D>();
    Engine::Runtime::RunFrames(3);
    // Changing the type, setting the rotation freeze and toggling a collider each make Box2D work
    // out the mass again, so each is tried while the far shape is attached.
    rb->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    rb->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    rb->SetFreezeRotation(false);
    box->SetEnabled(false);
    box->SetEnabled(true);
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(rb->Velocity().y < 0.0f) << "it still falls";
    Engine::Runtime::Reset();
}
