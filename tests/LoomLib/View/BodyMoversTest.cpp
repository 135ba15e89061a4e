// The 2D body movers (constant speed and force-steered) and the 3D ones (force-steered body,
// navigation agent).
#include "Engine/AI/NavMeshAgent.h"
#include "Engine/AI/NavMeshSurface.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/View/BodyAddForceMover2D.h"
#include "LoomLib/View/BodyAddForceMover3D.h"
#include "LoomLib/View/BodyMover2D.h"
#include "LoomLib/View/NavMeshMover3D.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector2;
using Engine::Vector3;
using LoomLib::View::BodyAddForceMover2D;
using LoomLib::View::BodyMover2D;

class BodyMoversTest : public Tests::EngineFixture {
protected:
    // Builds a mover on a body without gravity, so any motion comes from the mover or from
    // contacts. The body exists before the mover is added. Each mover made here raises the same
    // counter when it publishes its end, so tests that build several must zero it in between.
    template <class Mover> Mover* Make(Vector2 start, Engine::RigidbodyType2D type) {
        auto* object = Engine::SceneObject::Create("Mover");
        object->GetTransform()->SetPosition(Vector3(start));
        auto* body = object->AddComponent<Engine::Rigidbody2D>();
        body->SetBodyType(type);
        body->SetGravityScale(0.0f);
        object->AddComponent<Engine::CircleCollider2D>();
        auto* mover = object->AddComponent<Mover>();
        mover->ObservableOnReached().Subscribe([this](auto) { ++reached; });
        return mover;
    }
    int reached = 0;
};

TEST_F(BodyMoversTest, BodyMover2DWalksLoopsAndPublishesTheEndOnce) {
    Engine::Application::SetTargetFrameRate(50); // one physics step a frame
    struct Case {
        BodyMover2D::kLoopMode mode;
        float seconds;
        Vector2 where;
        int reached;
    };
    // Legs (0,0)→(4,0)→(4,4) at 4 units a second.
    const Case cases[] = {
        {BodyMover2D::kLoopMode::None, 3.0f, {4, 4}, 1},
        {BodyMover2D::kLoopMode::Loop, 2.0f + 5.6569f / 4.0f + 0.5f, {2, 0}, 0},
        {BodyMover2D::kLoopMode::Reverse, 2.5f, {4, 2}, 0},
    };
    for (const auto& c : cases) {
        // Frees the mover of the previous case, so it can neither collide with the new one nor
        // raise the counter.
        Engine::Runtime::Reset();
        reached = 0;
        auto* m = Make<BodyMover2D>({0, 0}, Engine::RigidbodyType2D::Kinematic);
        m->_LoopMode = c.mode;
        m->SetSpeed(4.0f);
        m->SetPositions({{0, 0}, {4, 0}, {4, 4}});
        m->Play();
        Engine::Runtime::RunSeconds(c.seconds);
        Vector2 p(m->GetTransform()->Position());
        // One step at this speed covers 4 / 50 = 0.08 units, so the tolerance allows for being
        // about a step off.
        EXPECT_NEAR(p.x, c.where.x, 0.1f) << static_cast<int>(c.mode);
        EXPECT_NEAR(p.y, c.where.y, 0.1f) << static_cast<int>(c.mode);
        EXPECT_EQ(reached, c.reached) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyMoversTest, FixedAxesKeepTheCurrentCoordinate) {
    auto* m = Make<BodyMover2D>({1, 3}, Engine::RigidbodyType2D::Kinematic);
    // The waypoint lies 6 units higher, but that distance must not count toward arrival, otherwise
    // the mover would never publish its end.
    m->_Fix.Y = true;
    m->SetSpeed(10.0f);
    m->SetPositions({{5, 9}});
    m->Play();
    // The 4 units along x take 0.4 seconds at this speed.
    Engine::Runtime::RunSeconds(1.0f);
    Vector3 p = m->GetTransform()->Position();
    EXPECT_NEAR(p.x, 5.0f, 0.05f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f) << "pinned to where it stood";
    EXPECT_EQ(reached, 1);
}

TEST_F(BodyMoversTest, RecalculatePositionIndexPicksTheFirstOfTheNearest) {
    struct Case {
        std::vector<Vector2> points;
        int mover2D;
        int forceMover2D; // leaves out the last waypoint
    };
    // The mover stands at (0, 0).
    const Case cases[] = {
        {{{3, 0}, {-1, 0}, {1, 0}, {0, 1}}, 1, 1},
        {{{5, 5}, {2, 0}, {0.5f, 0}}, 2, 1},
        {{{1, 0}}, 0, -1},
    };
    for (const auto& c : cases) {
        Engine::Runtime::Reset();
        auto* a = Make<BodyMover2D>({0, 0}, Engine::RigidbodyType2D::Kinematic);
        // Both movers share one object, so they measure from the same position.
        auto* b = a->GetSceneObject()->AddComponent<BodyAddForceMover2D>();
        a->SetPositions(c.points);
        b->SetPositions(c.points);
        // Play is not needed first: the index is worked out from the waypoints and the current
        // position.
        a->RecalculatePositionIndex();
        b->RecalculatePositionIndex();
        EXPECT_EQ(a->CurrentTargetPositionIndex(), c.mover2D);
        EXPECT_EQ(b->CurrentTargetPositionIndex(), c.forceMover2D);
    }
    Engine::Runtime::Reset();
    auto* none = Make<BodyMover2D>({0, 0}, Engine::RigidbodyType2D::Kinematic);
    none->RecalculatePositionIndex();
    EXPECT_EQ(none->CurrentTargetPositionIndex(), -1) << "no waypoint";
}

TEST_F(BodyMoversTest, ForceMoverWithinReachOfEveryWaypointFinishesInOneStep) {
    auto* m = Make<BodyAddForceMover2D>({0, 0}, Engine::RigidbodyType2D::Dynamic);
    // All three points lie within 0.08 units of the start, so the body does not have to travel to
    // reach them.
    m->SetPositions({{0.05f, 0}, {0, 0.08f}, {-0.05f, 0}});
    m->Play();
    Engine::Runtime::RunFrames(5);
    // The end is published once for the whole list, not once for each waypoint, and the frames
    // that follow do not repeat it.
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_FLOAT_EQ(m->GetComponent<Engine::Rigidbody2D>()->Drag(), 5.0f);
}

TEST_F(BodyMoversTest, ForceMoverTracksTheWantedSpeedAndIsHeldUpByWalls) {
    auto* m = Make<BodyAddForceMover2D>({0, 0}, Engine::RigidbodyType2D::Dynamic);
    m->_TargetVelocity = 3.0f;
    m->SetPositions({{20, 0}});
    m->Play();
    Engine::Runtime::RunSeconds(1.0f);
    // After a second the body is still far from both the waypoint at x 20 and the place where the
    // wall will stand.
    EXPECT_NEAR(m->GetComponent<Engine::Rigidbody2D>()->Velocity().x, 3.0f, 0.05f);
    // A wall across the way stops it short.
    auto* wall = Engine::SceneObject::Create("Wall");
    // With a radius of 2 the wall spans x 4 to 8 on the mover's line. Unhindered, 4 more seconds
    // at 3 units a second would carry the mover about 12 units further, far past it.
    wall->GetTransform()->SetPosition({6, 0, 0});
    wall->AddComponent<Engine::CircleCollider2D>()->SetRadius(2.0f);
    Engine::Runtime::RunSeconds(4.0f);
    EXPECT_LT(m->GetTransform()->Position().x, 4.0f);
    EXPECT_EQ(reached, 0);
    bool overFlow = true;
    EXPECT_EQ(m->NextIndex(overFlow), 0);
    EXPECT_TRUE(overFlow) << "one waypoint: the next is past the end";
}

TEST_F(BodyMoversTest, ForceMover3DGoesForwardUntilNearThenSteersForGood) {
    Engine::Application::SetTargetFrameRate(50);
    auto* target = Engine::SceneObject::Create("Target");
    target->GetTransform()->SetPosition({0, 0, 3});
    auto* object = Engine::SceneObject::Create("Mover");
    // Facing +x, with the target 1.3 units to the side of the way ahead.
    object->GetTransform()->SetPosition({-4, 0, 1.7f});
    object->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    auto* body = object->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    // Starts out kinematic so that the switch made by Play, and its return in Stop, can be
    // observed.
    body->SetIsKinematic(true);
    object->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
    auto* mover = object->AddComponent<LoomLib::View::BodyAddForceMover3D>();
    mover->_TargetVelocity = 2.0f;
    mover->SetTarget(target->GetTransform());
    mover->Play();
    EXPECT_FALSE(body->IsKinematic());
    Engine::Runtime::RunSeconds(1.0f);
    // At 2 units a second the mover can be at x -2 at most, still more than 2 units from the
    // target.
    EXPECT_FALSE(mover->IsApproachTarget());
    EXPECT_NEAR(object->GetTransform()->Position().z, 1.7f, 1e-3f) << "straight ahead, not toward the target";
    // Going straight on, the mover would pass the target at 1.3 units near x 0 within this time,
    // so it has to notice the target on the way.
    Engine::Runtime::RunSeconds(2.0f);
    EXPECT_TRUE(mover->IsApproachTarget());
    Engine::Runtime::RunSeconds(3.0f);
    EXPECT_LT((object->GetTransform()->Position() - target->GetTransform()->Position()).Magnitude(), 0.3f);
    EXPECT_TRUE(mover->IsApproachTarget()) << "stays approaching";
    // Stop hands the body back as Play found it: kinematic, and with no speed left over.
    mover->Stop();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
}

TEST_F(BodyMoversTest, NavMeshMoverWalksRoundAWallToItsTarget) {
    Engine::Application::SetTargetFrameRate(50);
    auto* ground = Engine::SceneObject::Create("Ground");
    auto* floor = Engine::SceneObject::Create("Floor", ground->GetTransform());
    floor->AddComponent<Engine::BoxCollider>()->SetSize({10, 0.2f, 10});
    // The box is 0.2 thick, so its top lies at height 0, where the walker starts.
    floor->GetTransform()->SetPosition({0, -0.1f, 0});
    // A wall across the middle with a gap at the far end.
    auto* wall = Engine::SceneObject::Create("Wall", ground->GetTransform());
    wall->AddComponent<Engine::BoxCollider>()->SetSize({8, 2, 0.4f});
    // The wall covers x -5 to 3 and the floor ends at 5, which leaves a gap 2 units wide.
    wall->GetTransform()->SetPosition({-1, 1, 0});
    // The floor and the wall are children of the object that carries the surface, and both must be
    // in place before the mesh is built.
    auto* surface = ground->AddComponent<Engine::AI::NavMeshSurface>();
    ASSERT_TRUE(surface->BuildNavMesh()) << surface->Mesh().Error();

    auto* target = Engine::SceneObject::Create("Target");
    // The target hangs 5 units above the floor, so the walker is expected beneath it and just x
    // and z are compared at the end.
    target->GetTransform()->SetPosition({-3, 5, 3});
    auto* walker = Engine::SceneObject::Create("Walker");
    walker->GetTransform()->SetPosition({-3, 0, -3});
    auto* agent = walker->AddComponent<Engine::AI::NavMeshAgent>();
    agent->SetSpeed(4.0f);
    auto* mover = walker->AddComponent<LoomLib::View::NavMeshMover3D>();
    mover->SetTarget(target->GetTransform());
    mover->Play();
    // One frame gives the mover the chance to hand the target to the agent and the agent to find
    // its path.
    Engine::Runtime::RunFrames(1);
    ASSERT_TRUE(agent->HasPath());
    EXPECT_GT(agent->Corners().size(), 1u) << "round the wall, not through it";
    // The straight line is 6 units long, so more than 8 shows that the path takes the detour.
    EXPECT_GT(agent->RemainingDistance(), 8.0f);
    // The way through the gap is roughly 14 units, about 3.5 seconds at full speed, which leaves
    // time for starting and slowing down.
    Engine::Runtime::RunSeconds(6.0f);
    Vector3 p = walker->GetTransform()->Position();
    EXPECT_NEAR(p.x, -3.0f, 0.3f);
    EXPECT_NEAR(p.z, 3.0f, 0.3f);
    mover->Stop();
    EXPECT_TRUE(agent->IsStopped());
}

} // namespace
