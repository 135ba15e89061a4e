#include "Engine/Scene/Transform.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class TransformTest : public Tests::EngineFixture {};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
} // namespace

// World poses are kept between reads: each change above a transform must still reach it.
TEST_F(TransformTest, ReadWorldPosesFollowEveryChangeAboveThem) {
    auto* root = SceneObject::Create("Root")->GetTransform();
    auto* mid = SceneObject::Create("Mid", root)->GetTransform();
    auto* leaf = SceneObject::Create("Leaf", mid)->GetTransform();
    mid->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({0, 1, 0});
    ExpectNear(leaf->Position(), {1, 1, 0}, "first read");

    root->SetPosition({10, 0, 0});
    ExpectNear(leaf->Position(), {11, 1, 0}, "root moved");
    root->SetRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(leaf->Position(), {9, 1, 0}, "root turned");
    ExpectNear(leaf->TransformPoint({1, 0, 0}), {9, 2, 0}, "a point through the matrix");
    ExpectNear(leaf->InverseTransformPoint({9, 2, 0}), {1, 0, 0}, "and back through the inverse");
    EXPECT_NEAR(leaf->EulerAngles().z, 90.0f, 1e-3f);
    root->SetLocalScale({2, 2, 2});
    ExpectNear(leaf->Position(), {8, 2, 0}, "root scaled");

    // Out of the hierarchy, keeping its place; then put back under another parent as it stands.
    leaf->SetParent(nullptr);
    ExpectNear(leaf->Position(), {8, 2, 0}, "unparented in place");
    root->SetPosition({0, 0, 0});
    ExpectNear(leaf->Position(), {8, 2, 0}, "no longer follows the root");
    auto* other = SceneObject::Create("Other")->GetTransform();
    other->SetPosition({0, 5, 0});
    leaf->SetParent(other, false);
    ExpectNear(leaf->Position(), leaf->LocalPosition() + Vector3{0, 5, 0}, "under the new parent");

    // One write of both, as the physics makes it, lands where two writes would.
    auto* twin = SceneObject::Create("Twin", mid)->GetTransform();
    auto* single = SceneObject::Create("Single", mid)->GetTransform();
    Quaternion q = Quaternion::Euler(0, 0, 30);
    twin->SetPosition({3, 4, 0});
    twin->SetRotation(q);
    single->SetPositionAndRotation({3, 4, 0}, q);
    // To the bit: the physics' results must not change with the way a pose is written.
    Vector3 a = single->LocalPosition(), b = twin->LocalPosition();
    Quaternion qa = single->LocalRotation(), qb = twin->LocalRotation();
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z);
    EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w);
}
