/*
 * Exercises the physics world through scene components: who hears about a contact, what happens
 * when colliders change or vanish, and what a recording contains. Scenes come from the shared
 * builders, and ContactRecorder logs are compared whole, so a missing, extra or misordered
 * callback fails. RunSeconds advances the whole runtime, while Physics2D::Simulate takes a single
 * step where a test must count or isolate steps. The recording tests read the written text file
 * back and count lines by their leading word.
 */
#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"

#include "Engine/Core/Ref.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;
using Tests::ContactRecorder;
using Tests::MakeBall;
using Tests::MakeStaticBox;
using Log = std::vector<std::string>;

namespace {
class PhysicsWorld2DTest : public Tests::EngineFixture {};
} // namespace

TEST_F(PhysicsWorld2DTest, CollisionEnterReachesBothSidesWithTheFirstContactPoint) {
    SceneObject* ground = MakeStaticBox("Ground", {0, 0}, {20, 1});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    // The body's shape sits on a child: both the child and the body's object hear about it.
    auto* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition({1.5f, 3});
    auto* body = ball->AddComponent<Rigidbody2D>();
    auto* bodyLog = ball->AddComponent<ContactRecorder>();
    // The child has no Rigidbody2D of its own, so its collider belongs to the parent's body.
    auto* shape = SceneObject::Create("Shape", ball->GetTransform());
    auto* circle = shape->AddComponent<CircleCollider2D>();
    auto* shapeLog = shape->AddComponent<ContactRecorder>();

    Runtime::RunSeconds(2);
    // The name is that of the object holding the collider, hence Shape and not Ball. One entry
    // after two seconds also shows that a resting contact does not enter again.
    EXPECT_EQ(groundLog->log, Log{"CollisionEnter:Shape"});
    EXPECT_EQ(shapeLog->log, Log{"CollisionEnter:Ground"});
    EXPECT_EQ(bodyLog->log, Log{"CollisionEnter:Ground"});

    // Seen from the shape: `collider` and `rigidbody` are the other side's, the `other...` fields
    // its own. The ground has no Rigidbody2D, so `rigidbody` is null.
    const Collision2D& c = shapeLog->enters.at(0);
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider2D>()) << "collider: the incoming one";
    EXPECT_EQ(c.otherCollider, circle);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, body);
    EXPECT_EQ(c.sceneObject, ground);
    // Relative velocity is the other side's minus one's own: 0 - (-v) = +v for a ball falling at
    // v.
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the ground comes up at the falling ball";
    ASSERT_GE(c.ContactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.x, 1.5f, 1e-3f);
    // The ground's top: centre 0 plus half its height of 1.
    EXPECT_NEAR(c.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-4f) << "out of the ground, toward the ball";
    EXPECT_LT(c.GetContact(0).separation, 0.05f);
    // The ground's view of the same contact: roles swapped and normal reversed, but the same
    // point.
    const Collision2D& g = groundLog->enters.at(0);
    EXPECT_EQ(g.collider, circle);
    EXPECT_EQ(g.rigidbody, body);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(g.GetContact(0).point.x, 1.5f, 1e-3f);

    // Lifting the ball clear ends the contact, and a single step is enough to deliver the exit.
    ball->GetTransform()->SetPosition({1.5f, 6});
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(groundLog->log, (Log{"CollisionEnter:Shape", "CollisionExit:Shape"}));
}

TEST_F(PhysicsWorld2DTest, TriggersReportEnterThenExitAndDoNotCollide) {
    // The zone spans y 1.5 to 2.5, so a ball of radius 0.25 enters with its centre near 2.75 and
    // leaves near 1.25.
    SceneObject* zone = MakeStaticBox("Zone", {0, 2}, {4, 1});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* ball = MakeBall("Ball", {0, 5}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    Runtime::RunSeconds(2);
    EXPECT_EQ(zoneLog->log, (Log{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->log, (Log{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_LT(ball->GetTransform()->Position().y, 0.0f) << "fell through";
}

TEST_F(PhysicsWorld2DTest, DisabledCollidersReportNothingAndRebuildsKeepContacts) {
    SceneObject* ground = MakeStaticBox("Ground", {0, 0}, {20, 1});
    auto* groundBox = ground->GetComponent<BoxCollider2D>();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    // The ball's lowest point starts at 0.7, just 0.2 above the ground's top, so it settles well
    // within the first second.
    SceneObject* ball = MakeBall("Ball", {0, 1.2f});
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    Runtime::RunSeconds(1);
    ASSERT_EQ(ballLog->log, Log{"CollisionEnter:Ground"});

    // Rebuilt in place (same shape, new fixtures): still the same contact.
    groundBox->SetSize({20, 1});
    ground->GetComponent<BoxCollider2D>()->SetOffset({0, 0});
    Runtime::RunSeconds(0.5f);
    // Taking the new fixtures for a new contact would have added an exit and a second enter.
    EXPECT_EQ(ballLog->log, Log{"CollisionEnter:Ground"});

    groundBox->SetEnabled(false);
    Runtime::RunSeconds(1);
    EXPECT_LT(ball->GetTransform()->Position().y, -1.0f) << "the ball fell through";
    EXPECT_EQ(ballLog->log, Log{"CollisionEnter:Ground"}) << "no exit from a disabled collider";
    EXPECT_EQ(groundLog->log, Log{"CollisionEnter:Ball"});

    // A disabled collider neither collides nor reports; enabled again it does both.
    ball->GetTransform()->SetPosition({0, 3});
    // The ball has been falling since the ground was disabled; without this reset it would start
    // again with that speed.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    groundBox->SetEnabled(true);
    // Roles swapped: now the ground is enabled and the ball's collider is off, which must silence
    // the contact just the same.
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    Runtime::RunSeconds(1);
    EXPECT_LT(ball->GetTransform()->Position().y, -1.0f);
    EXPECT_EQ(groundLog->log, Log{"CollisionEnter:Ball"});
}

TEST_F(PhysicsWorld2DTest, CallbacksMayDestroyAndCreateBodiesSafely) {
    MakeStaticBox("Ground", {0, 0}, {20, 1});
    // Two balls land in the same step; the first callback destroys both, rebuilds the ground's
    // shape, stops a third ball in the air and makes a new body.
    SceneObject* a = MakeBall("A", {-2, 3});
    // Same height as A and the same shape, so both reach the ground in one step and a second
    // landing is pending when the first callback runs.
    SceneObject* b = MakeBall("B", {2, 3});
    SceneObject* c = MakeBall("C", {0, 8});
    auto* logA = a->AddComponent<ContactRecorder>();
    auto* logB = b->AddComponent<ContactRecorder>();
    auto* logC = c->AddComponent<ContactRecorder>();
    // These turn false once their objects are destroyed, which is how the end of the test can ask
    // about A and B.
    Ref<SceneObject> refA(a), refB(b);
    int calls = 0;
    float cY = 0;
    SceneObject* spawned = nullptr;
    auto havoc = [&](const Collision2D& hit) {
        // Counts each call but acts on the first alone. The final count of 1 therefore shows that
        // no other landing was delivered.
        if (calls++) return;
        Object::Destroy(a);
        Object::Destroy(b);
        // Within the callback `otherCollider` is the landed ball's and `collider` the ground's.
        // Disabling both removes the shapes that the step's remaining contacts refer to.
        hit.otherCollider->SetEnabled(false);
        hit.collider->SetEnabled(false);
        c->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        c->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        // Read after C has become kinematic with zero velocity, so the height must stay exactly
        // equal to the end.
        cY = c->GetTransform()->Position().y;
        spawned = MakeBall("Spawned", {5, 3});
        spawned->AddComponent<ContactRecorder>();
        // Comes last, so the new body is made while the ground has no shape, and can still land on
        // the ground once it is back.
        hit.collider->SetEnabled(true);
    };
    logA->onEnter = havoc;
    logB->onEnter = havoc;
    logC->onEnter = havoc;

    Runtime::RunSeconds(2);
    EXPECT_EQ(calls, 1) << "the other landings in that step were dropped with their colliders";
    EXPECT_FALSE(refA || refB);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<ContactRecorder>()->log, Log{"CollisionEnter:Ground"});
    EXPECT_NEAR(spawned->GetTransform()->Position().y, 1.0f, 0.02f);
    EXPECT_EQ(c->GetTransform()->Position().y, cY) << "kinematic from the first landing on";
}

namespace {
// A file that cannot be opened gives an empty list, since the first getline fails.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Searching backwards from position 0 can match just at the start of the line. The added space
// keeps a kind from matching a longer word: "step" counts "step 1" but not "steps 1".
int CountKind(const std::vector<std::string>& lines, const std::string& kind) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(kind + " ", 0) == 0; }));
}
} // namespace

TEST_F(PhysicsWorld2DTest, RecordingWritesEachChangeAsItHappensAndStopsWhenAsked) {
    const auto file = ContentDir() / "world.rec";
    MakeStaticBox("Ground", {0, 0}, {20, 1});
    // Started after the ground exists and before the ball does, so the file must hold both what
    // was already there and what is added later.
    ASSERT_TRUE(PhysicsWorld2D::StartRecording(file.c_str()));
    SceneObject* ball = MakeBall("Ball", {0, 3});
    for (int i = 0; i < 5; ++i)
        Physics2D::Simulate(0.02f);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({2.0f, 0.0f});
    Physics2D::Simulate(0.02f);
    Object::Destroy(ball);
    // The destroyed ball has to leave the world before the next step, so a frame is run to carry
    // the destruction out.
    Runtime::RunFrame();
    Physics2D::Simulate(0.02f);
    PhysicsWorld2D::StopRecording();

    auto lines = LinesOf(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("world ", 0), 0u);
    EXPECT_EQ(CountKind(lines, "body"), 2) << "the ground that was there and the ball";
    EXPECT_EQ(CountKind(lines, "fixture"), 2);
    auto fixtureWith = [&](const char* shape) {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) {
            return l.rfind("fixture ", 0) == 0 && l.find(shape) != std::string::npos;
        });
    };
    EXPECT_TRUE(fixtureWith(" c ")) << "the ball's circle";
    EXPECT_TRUE(fixtureWith(" p ")) << "the ground's box";
    EXPECT_EQ(CountKind(lines, "gone"), 1);
    // Five, one and one steps are simulated by hand. The frame run in between may add its own,
    // hence a lower bound.
    EXPECT_GE(CountKind(lines, "step"), 7);
    // Falling under gravity is the step's own doing; the velocity the game set is written, in its
    // place between the fifth and the sixth step.
    char velocity[64];
    // %a prints a float in hexadecimal without rounding, so the text can be compared exactly.
    std::snprintf(velocity, sizeof velocity, " %a %a", 2.0f, 0.0f);
    auto written =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("velocity ", 0) == 0; });
    ASSERT_NE(written, lines.end());
    EXPECT_NE(written->find(velocity), std::string::npos) << *written;
    // `written` is the first velocity line, so exactly the five falling steps must come before it.
    // The count from there to the end covers all velocity lines in the file.
    EXPECT_EQ(CountKind({lines.begin(), written}, "step"), 5);
    EXPECT_EQ(CountKind({written, lines.end()}, "velocity"), 1);

    // Stopped: nothing more is written.
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(LinesOf(file).size(), lines.size());
}

TEST_F(PhysicsWorld2DTest, RecordingToAnUnwritablePathFailsAndRecordsNothing) {
    // The parent directory does not exist, so the file cannot be created, and StartRecording must
    // not make the directory either.
    EXPECT_FALSE(PhysicsWorld2D::StartRecording((ContentDir() / "no-such-dir" / "world.rec").c_str()));
    MakeBall("Ball", {0, 3});
    Physics2D::Simulate(0.02f); // and stepping goes on unrecorded
    EXPECT_FALSE(std::filesystem::exists(ContentDir() / "no-such-dir"));
}
