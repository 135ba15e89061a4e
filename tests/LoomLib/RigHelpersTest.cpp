// Ragdolls on 3D bodies and joints, centres of mass, and limbs and gaze pointed by inverse kinematics.
#include "Engine/Device/Application.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Animator.h"
#include "Engine/Rendering/HumanRig.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/Body2DPivot.h"
#include "LoomLib/BodyPivot.h"
#include "LoomLib/HumanAnimatorIK.h"
#include "LoomLib/RagdollToggle.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vector3;

// Builds small skeletons from plain scene objects, so each test states its own bone positions and
// can work out the expected geometry from them.
class RigHelpersTest : public Tests::EngineFixture {
protected:
    // The position is relative to the parent, so a bone's place in the world is the sum of the
    // offsets above it as long as nothing is rotated.
    Engine::SceneObject* Bone(const char* name, Engine::SceneObject* parent, Vector3 local) {
        auto* bone = Engine::SceneObject::Create(name, parent->GetTransform());
        bone->GetTransform()->SetLocalPosition(local);
        return bone;
    }
};

TEST_F(RigHelpersTest, RagdollTogglesTheDescendantsOnly) {
    auto* character = Engine::SceneObject::Create("Character");
    // The character carries a body and a collider of its own, so the test can tell them from those
    // of the bones.
    auto* ownBody = character->AddComponent<Engine::Rigidbody>();
    auto* ownCollider = character->AddComponent<Engine::SphereCollider>();
    auto* animator = character->AddComponent<Engine::Animator>();
    auto* torso = Bone("Torso", character, {0, 1, 0});
    torso->AddComponent<Engine::SphereCollider>();
    auto* torsoBody = torso->AddComponent<Engine::Rigidbody>();
    auto* arm = Bone("Arm", torso, {0.6f, 0, 0});
    arm->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
    auto* armBody = arm->AddComponent<Engine::Rigidbody>();
    // The joint ties the arm to the torso and gives Scatter something to break.
    arm->AddComponent<Engine::CharacterJoint>()->SetConnectedBody(torsoBody);
    // Added last, when all the bones exist: the lists are checked right away, without running a
    // frame.
    auto* toggle = character->AddComponent<LoomLib::RagdollToggle>();

    // Torso and arm are counted; the character's own body and collider are not.
    ASSERT_EQ(toggle->Bodies().size(), 2u);
    ASSERT_EQ(toggle->Colliders().size(), 2u);
    EXPECT_TRUE(torsoBody->IsKinematic()) << "starts animated";
    EXPECT_TRUE(animator->Enabled());
    // Ragdoll on means the animator is off and the bones are moved by physics, no longer
    // kinematic. Off reverses both, so the animator and the physics do not move the same bones at
    // once.
    toggle->SetRagdoll(true);
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(torsoBody->IsKinematic());
    EXPECT_FALSE(armBody->IsKinematic());
    EXPECT_FALSE(ownBody->IsKinematic()) << "the object's own body is left alone";
    EXPECT_TRUE(ownCollider->Enabled());
    toggle->Off();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(armBody->IsKinematic());
    toggle->Scatter();
    // Removed components disappear with the next frame, so a frame must run before the joint is
    // looked up.
    Engine::Runtime::RunFrames(1);
    EXPECT_EQ(arm->GetComponent<Engine::Joint>(), nullptr) << "fallen apart";
    // Takes the bodies and colliders off the bones for good, while the character keeps its own
    // body.
    toggle->DiscardRagdoll();
    Engine::Runtime::RunFrames(1);
    EXPECT_EQ(arm->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_EQ(torso->GetComponent<Engine::SphereCollider>(), nullptr);
    EXPECT_NE(character->GetComponent<Engine::Rigidbody>(), nullptr);
}

TEST_F(RigHelpersTest, PivotsMoveTheCentreOfMass) {
    auto* object = Engine::SceneObject::Create("Doll");
    object->AddComponent<Engine::SphereCollider>();
    auto* body = object->AddComponent<Engine::Rigidbody>();
    object->AddComponent<LoomLib::BodyPivot>();
    // A sphere centred on the object has its centre of mass at the origin, so the shift of -0.2
    // comes from the pivot's default.
    EXPECT_EQ(body->CenterOfMass(), Vector3(0, -0.2f, 0));
    auto* flat = Engine::SceneObject::Create("Flat");
    flat->AddComponent<Engine::CircleCollider2D>();
    auto* body2D = flat->AddComponent<Engine::Rigidbody2D>();
    auto* pivot = flat->AddComponent<LoomLib::Body2DPivot>();
    (void)pivot;
    EXPECT_EQ(body2D->CenterOfMass(), Engine::Vector2(0, 0));
}

TEST_F(RigHelpersTest, HandsReachTheirAnchorsAndTheHeadLooksAtItsOwn) {
    auto* root = Engine::SceneObject::Create("Human");
    auto* rig = root->AddComponent<Engine::HumanRig>();
    auto* spine = Bone("Spine", root, {0, 1, 0});
    auto* head = Bone("Head", spine, {0, 0.5f, 0});
    // The shoulder lies at (-0.2, 1.4, 0) in the world, and two bones of 0.3 give the arm a reach
    // of 0.6.
    auto* upper = Bone("LeftUpperArm", spine, {-0.2f, 0.4f, 0});
    auto* lower = Bone("LeftLowerArm", upper, {-0.3f, 0, 0});
    auto* hand = Bone("LeftHand", lower, {-0.3f, 0, 0});
    auto* ik = root->AddComponent<LoomLib::HumanAnimatorIK>();
    auto* anchor = Engine::SceneObject::Create("Anchor");
    // The anchor is (-0.3, -0.2, 0.2) away from the shoulder, about 0.41 units, so the hand can
    // reach it with a bent elbow.
    anchor->GetTransform()->SetPosition({-0.5f, 1.2f, 0.2f});
    // Full weight, so the hand must land on the anchor itself and not part of the way there.
    ik->SetAnchor(LoomLib::HumanAnimatorIK::kIkAnchorPart::LeftHand, anchor->GetTransform(), 1.0f);
    // Head is not a limb: ignored here.
    ik->SetAnchor(LoomLib::HumanAnimatorIK::kIkAnchorPart::Head, anchor->GetTransform(), 1.0f);
    auto* look = Engine::SceneObject::Create("Look");
    // The head is at (0, 1.5, 0), the same height as this target, so the gaze should run straight
    // along +x.
    look->GetTransform()->SetPosition({3, 1.5f, 0});
    ik->SetHeadAnchor(look->GetTransform());
    ik->SetHeadIkWeightData({0, 1, 0, 0});
    // The rig is solved directly, without running a frame, so the result depends on the anchors
    // alone.
    rig->Solve();
    Vector3 reached = hand->GetTransform()->Position();
    EXPECT_NEAR((reached - anchor->GetTransform()->Position()).Magnitude(), 0.0f, 1e-3f);
    // Reaching the anchor by stretching a bone would pass the check above, so the upper arm is
    // measured too.
    EXPECT_NEAR((lower->GetTransform()->Position() - upper->GetTransform()->Position()).Magnitude(), 0.3f,
                1e-4f)
        << "bones keep their length";
    Vector3 gaze = head->GetTransform()->Forward();
    EXPECT_GT(gaze.x, 0.99f) << "looks toward +x";
    // Out of reach: the arm points straight at the anchor.
    anchor->GetTransform()->SetPosition({-3, 1.4f, 0});
    // The anchor is now 2.8 units from the shoulder at the same height, far beyond the reach of
    // 0.6, so the arm should stretch out along -x.
    rig->Solve();
    Vector3 shoulder = upper->GetTransform()->Position();
    Vector3 along = (hand->GetTransform()->Position() - shoulder).Normalized();
    EXPECT_LT(along.x, -0.99f);
    ik->RemoveAllAnchor();
    // The anchor is moved after its removal, so a hand that still followed it would leave its
    // place.
    anchor->GetTransform()->SetPosition({0, 0, 0});
    Vector3 before = hand->GetTransform()->Position();
    rig->Solve();
    EXPECT_EQ(hand->GetTransform()->Position(), before) << "no anchors, no pull";
}

} // namespace
