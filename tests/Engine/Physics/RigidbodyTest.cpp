// The 3D world: bodies fall, collide with static boxes, follow kinematic moves and joints, and a
// run repeats exactly.
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;

class RigidbodyTest : public Tests::EngineFixture {
protected:
    // Gravity is on unless a test turns it off. The radius matters to the expected heights: a ball
    // at rest has its centre one radius above the surface.
    Engine::Rigidbody* Ball(Vector3 at, float radius = 0.5f) {
        auto* object = Engine::SceneObject::Create("Ball");
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        return object->AddComponent<Engine::Rigidbody>();
    }
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    void Floor() {
        auto* floor = Engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 20});
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnABox) {
    Engine::Application::SetTargetFrameRate(50);
    auto* ball = Ball({0, 5, 0});
    Engine::Runtime::RunSeconds(0.5f);
    // Free fall for 0.5 s: 5 - 0.5 g t² ≈ 3.77 (the step integrates a little ahead).
    EXPECT_NEAR(ball->GetTransform()->Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(ball->Velocity().y, -9.81f * 0.5f, 0.1f);
    // Added while the ball is still near 3.77, so the ball lands on it from above and is not
    // caught inside it.
    Floor();
    Engine::Runtime::RunSeconds(3.0f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f) << "resting on the floor";
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirMovesAndForcesPushDynamicOnes) {
    Engine::Application::SetTargetFrameRate(50);
    auto* still = Ball({0, 3, 0});
    still->SetIsKinematic(true);
    still->MovePosition({2, 3, 0});
    Engine::Runtime::RunSeconds(1.0f);
    // Exact on purpose: a kinematic body ends where it was told to go, and a second of gravity has
    // not lowered its y from 3.
    EXPECT_EQ(still->GetTransform()->Position(), Vector3(2, 3, 0));
    auto* pushed = Ball({10, 3, 0});
    pushed->SetUseGravity(false);
    pushed->SetMass(2.0f);
    // An impulse of 4 on a mass of 2 changes the speed by 4 / 2 = 2 at once, so one second carries
    // the ball from x = 10 to 12.
    pushed->AddForce({4, 0, 0}, Engine::ForceMode::Impulse);
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_NEAR(pushed->Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(pushed->GetTransform()->Position().x, 12.0f, 0.05f);
}

TEST_F(RigidbodyTest, AJointHoldsALimbToItsParent) {
    Engine::Application::SetTargetFrameRate(50);
    auto* torso = Ball({0, 3, 0}, 0.3f);
    torso->SetIsKinematic(true);
    auto* arm = Ball({0.8f, 3, 0}, 0.2f);
    auto* joint = arm->GetSceneObject()->AddComponent<Engine::CharacterJoint>();
    joint->SetConnectedBody(torso);
    // In the arm's own frame: 0.8 - 0.8 puts the anchor at the torso's centre, so the arm can only
    // swing on a circle of radius 0.8.
    joint->SetAnchor({-0.8f, 0, 0});
    Engine::Runtime::RunSeconds(2.0f);
    // It swings down on the joint instead of falling away.
    float distance = (arm->GetTransform()->Position() - torso->GetTransform()->Position()).Magnitude();
    EXPECT_NEAR(distance, 0.8f, 0.05f);
    Engine::Object::Destroy(joint);
    Engine::Runtime::RunSeconds(1.0f);
    // While joined, the arm cannot get below 3 - 0.8 = 2.2, so a height under 0 proves the
    // release.
    EXPECT_LT(arm->GetTransform()->Position().y, 0.0f) << "falls once the joint is gone";
}

TEST_F(RigidbodyTest, TheSameRunTwiceGivesTheSameResult) {
    Engine::Application::SetTargetFrameRate(50);
    auto run = [this] {
        // Both runs start from a reset world. Only positions are returned, not the body pointers,
        // so nothing from the first run is used after the second one's reset.
        Engine::Runtime::Reset();
        Floor();
        std::vector<Engine::Rigidbody*> balls;
        // Centres are 1.1 apart in height with a diameter of 1, so no two balls overlap at the
        // start. The small shifts in x and z make them land off centre and roll off each other,
        // which gives the run many contacts to repeat.
        for (int i = 0; i < 12; ++i)
            balls.push_back(Ball({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}, 0.5f));
        Engine::Runtime::RunSeconds(3.0f);
        std::vector<Vector3> out;
        for (auto* b : balls)
            out.push_back(b->GetTransform()->Position());
        return out;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact comparison, with no tolerance: the runs must agree to the last bit.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_EQ(first[i].z, second[i].z);
    }
}

} // namespace
