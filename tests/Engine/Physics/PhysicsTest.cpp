#include "Engine/Physics/Physics.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {
class PhysicsTest : public Tests::EngineFixture {
protected:
    BoxCollider* MakeBox(const std::string& name, Vector3 position, Vector3 size, int layer) {
        auto* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};
} // namespace

TEST_F(PhysicsTest, RayHitsTheNearestBoxOnTheMaskWithinTheDistance) {
    // A camera at z = -10 looking down +z; the drawing surface on layer 8, a decoy in front of it.
    BoxCollider* surface = MakeBox("Surface", {0, 0, 10}, {20, 30, 0}, 8);
    MakeBox("Decoy", {0, 0, 0}, {4, 4, 1}, 0);
    MakeBox("Beyond", {0, 0, 25}, {40, 40, 1}, 8);
    const std::uint32_t touchable = 1u << 8;
    Ray ray({1, 2, -10}, {0, 0, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 30, touchable));
    EXPECT_EQ(hit.collider, surface);
    EXPECT_EQ(hit.transform, surface->GetTransform());
    EXPECT_EQ(hit.point, Vector3(1, 2, 10));
    EXPECT_FLOAT_EQ(hit.distance, 20.0f);
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

    ASSERT_TRUE(Physics::Raycast(ray, hit, 30));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Decoy") << "without a mask the nearest box wins";
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);

    RaycastHit untouched;
    untouched.distance = -1;
    EXPECT_FALSE(Physics::Raycast(ray, untouched, 19.9f, touchable)) << "out of reach";
    EXPECT_EQ(untouched.distance, -1.0f);
    EXPECT_FALSE(Physics::Raycast(Ray({50, 0, -10}, {0, 0, 1}), hit, 30, touchable)) << "beside it";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0.2f}, {0, 0, -1}), hit, 30, 1u)) << "starting inside the decoy";
    surface->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 30, touchable));
}

TEST_F(PhysicsTest, TurnedAndScaledBoxesAreHitExactly) {
    // A unit cube scaled to 2×1×4, raised by its centre and turned 45° about y.
    BoxCollider* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, 0);
    box->SetCenter({0, 0.25f, 0});
    box->GetTransform()->SetLocalScale({2, 1, 4});
    box->GetTransform()->SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 0.5f, 0}, {1, 0, 0}), hit));
    // In the box's frame the ray runs along (cos 45°, sin 45°) in x-z; it enters through the face
    // at local x = -1 (half of 2), which it reaches at world x = -1 / cos 45°.
    float expected = 10.0f - 1.0f / std::cos(3.14159265f / 4);
    EXPECT_NEAR(hit.distance, expected, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f) << "that face's normal, turned with the box";
    EXPECT_NEAR(hit.normal.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Ray({-10, 0.9f, 0}, {1, 0, 0}), hit)) << "above the raised centre's top";
}
