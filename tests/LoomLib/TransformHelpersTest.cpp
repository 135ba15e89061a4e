// Stored poses, following, copying and spinning.
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/MultipleTransform.h"
#include "LoomLib/RotationController.h"
#include "LoomLib/View/CopyTransform.h"
#include "LoomLib/View/Follow.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector3;

// Compares by component, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class TransformHelpersTest : public Tests::EngineFixture {
protected:
    // Makes an object at the origin with a yaw of 30 degrees and one stored pose at index 0. The
    // pose differs from the start in position, in every angle and in scale, so a part that fails
    // to move shows up in the checks.
    LoomLib::MultipleTransform* Poses() {
        auto* object = Engine::SceneObject::Create("Poser");
        object->GetTransform()->SetLocalEulerAngles({0, 30, 0});
        auto* poses = object->AddComponent<LoomLib::MultipleTransform>();
        auto* pose = Engine::SceneObject::Create("Pose");
        pose->GetTransform()->SetLocalPosition({1, 2, 3});
        pose->GetTransform()->SetLocalEulerAngles({20, 80, 40});
        pose->GetTransform()->SetLocalScale({2, 2, 2});
        poses->SetTransform(0, pose->GetTransform());
        return poses;
    }
};

TEST_F(TransformHelpersTest, PosesPastTheEndCallBackAtOnceAndMoveNothing) {
    auto* poses = Poses();
    ASSERT_EQ(poses->Count(), 1);
    int calls = 0;
    // The single stored pose has index 0, so 1 is the first index past the end. The count is
    // checked before a frame runs, which proves the callbacks come from inside the calls.
    poses->Move(1, 0.5f, [&] { ++calls; });
    poses->All(1, 0.5f, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // Runs longer than the requested 0.5 seconds, so a tween started by mistake would have moved
    // the object.
    Engine::Runtime::RunSeconds(1.0f);
    ExpectNear(poses->GetTransform()->LocalPosition(), {0, 0, 0});
}

TEST_F(TransformHelpersTest, TweenedPosesArriveTogetherThenCallBack) {
    auto* poses = Poses();
    int calls = 0;
    poses->All(0, 0.5f, [&] { ++calls; });
    Engine::Runtime::RunSeconds(0.25f);
    EXPECT_EQ(calls, 0);
    // 0.75 seconds in total, well past the end. Position, rotation and scale each take 0.5 seconds
    // but share one callback.
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_EQ(calls, 1) << "once, after all three";
    auto* t = poses->GetTransform();
    ExpectNear(t->LocalPosition(), {1, 2, 3});
    ExpectNear(t->LocalScale(), {2, 2, 2});
    ExpectNear(t->LocalEulerAngles(), {20, 80, 40}, 0.05f);
}

TEST_F(TransformHelpersTest, IgnoredAngleAxesKeepTheCurrentAngle) {
    auto* poses = Poses();
    // The pose asks for a yaw of 80, but the object keeps its 30, while the other two angles are
    // taken from the pose.
    poses->IgnoreAngle.y = true;
    poses->RotationImmediately(0);
    ExpectNear(poses->GetTransform()->LocalEulerAngles(), {20, 30, 40}, 0.05f);
    poses->AllImmediately(0);
    ExpectNear(poses->GetTransform()->LocalPosition(), {1, 2, 3});
}

TEST_F(TransformHelpersTest, FollowKeepsTheOffsetAndThePinnedHeight) {
    auto* target = Engine::SceneObject::Create("Target");
    target->GetTransform()->SetPosition({2, 0, 1});
    auto* follower = Engine::SceneObject::Create("Follower");
    follower->GetTransform()->SetPosition({0, 5, 0});
    auto* follow = follower->AddComponent<LoomLib::View::Follow>();
    follow->_FixY = true;
    Engine::Runtime::RunFrames(1);
    // The offset is fixed in this call: (0, 5, 0) - (2, 0, 1) = (-2, 5, -1). The target moves
    // before the next frame, so an offset taken later would leave the follower where it was.
    follow->SetTarget(target->GetTransform());
    target->GetTransform()->SetPosition({7, -3, 4});
    Engine::Runtime::RunFrames(1);
    // (7, -3, 4) plus the offset is (5, 2, 3), and the pinned height puts 5 in place of the 2.
    ExpectNear(follower->GetTransform()->Position(), {5, 5, 3});
}

TEST_F(TransformHelpersTest, CopyTransformWeighsEachAxis) {
    auto* target = Engine::SceneObject::Create("Target");
    target->GetTransform()->SetPosition({2, 4, 6});
    target->GetTransform()->SetEulerAngles({0, 0, 40});
    auto* copy = Engine::SceneObject::Create("Copy")->AddComponent<LoomLib::View::CopyTransform>();
    copy->SetTarget(target->GetTransform());
    copy->_FollowPositionWeight = {1, 0.5f, 0};
    copy->_PositionOffset = {0, 0, 1};
    copy->_FollowRotationWeight = {0, 0, 0.5f};
    Engine::Runtime::RunFrames(1);
    // Each axis is target times weight plus offset: 2 * 1 = 2, 4 * 0.5 = 2 and 6 * 0 + 1 = 1.
    ExpectNear(copy->GetTransform()->Position(), {2, 2, 1});
    // Half of the target's 40 degrees.
    EXPECT_NEAR(copy->GetTransform()->EulerAngles().z, 20.0f, 0.05f);
}

TEST_F(TransformHelpersTest, RotationControllerSpinsStopsAndRestarts) {
    // At 10 frames a second, half a second is five frames of 9 degrees each, or 45 degrees.
    Engine::Application::SetTargetFrameRate(10);
    auto* spinner = Engine::SceneObject::Create("Spinner")->AddComponent<LoomLib::RotationController>();
    spinner->_SpeedZ = 90.0f;
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z, 45.0f, 0.5f);
    spinner->Stop();
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z, 45.0f, 0.5f);
    spinner->Restart();
    // No frame runs after Restart, so the call itself must put the angle back to zero.
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().z, 0.0f, 0.05f);
}

} // namespace
