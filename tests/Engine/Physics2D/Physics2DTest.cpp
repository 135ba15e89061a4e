/*
 * Checks 2D raycasts and point queries against a small scene of two static boxes on the x axis and
 * a ball above the origin. The tests step no frames, so every query has to notice moved
 * transforms, disabled colliders and unsimulated bodies by itself.
 */
#include "Engine/Physics2D/Physics2D.h"

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Tests::MakeBall;
using Tests::MakeStaticBox;

namespace {
class Physics2DTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The near faces of the two boxes lie at x = 2.5 and 5.5, which the ray distances below
        // rely on.
        near = MakeStaticBox("Near", {3, 0}, {1, 1});
        far = MakeStaticBox("Far", {6, 0}, {1, 1});
        far->SetLayer(8);
        ball = MakeBall("Ball", {0, 4}, 0.5f);
    }
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
    SceneObject* ball = nullptr;
};
} // namespace

TEST_F(Physics2DTest, RaycastFindsTheFirstColliderOnTheMaskedLayers) {
    // The direction has length 2, yet the distance comes back as 2.5 in world units: only its
    // heading counts.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.transform, near->GetTransform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector2(-1, 0));

    // The mask lets the ray pass through the near box. The fraction is the distance over the
    // reach: 5.5 / 100 = 0.055.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1u << 8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetSceneObject(), far);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.055f, 1e-5f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

    hit = Physics2D::Raycast({3, 0}, {1, 0});
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider2D>()) << "starting inside hits at once";
    EXPECT_EQ(hit.distance, 0.0f);

    hit = Physics2D::Raycast({0, 10}, {0, -1});
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody2D>());
    // The top of the ball: centre 4 plus radius 0.5.
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);
}

TEST_F(Physics2DTest, QueriesSeeChangesMadeSinceTheLastStep) {
    near->GetTransform()->SetPosition({3, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({3, 10}), near->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}, 1u << 0), nullptr) << "masked out";
    near->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 10}), nullptr);
    ball->GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1})) << "a body that is not simulated is not there";
}

// Queries come in bursts between steps (an attacker casting rays each update); every one of them sees
// what moved just before it, also when the one before it found nothing had.
TEST_F(Physics2DTest, EachQueryOfABurstSeesWhatMovedBeforeIt) {
    auto* box = near->GetComponent<BoxCollider2D>();
    // The repeated 10 makes one round in which nothing moved, right before a real move to -4 that
    // must still be seen. None of these heights touches the ball at (0, 4), where the ray would
    // otherwise start.
    for (float y : {0.0f, 10.0f, 10.0f, -4.0f}) {
        near->GetTransform()->SetPosition({3, y});
        EXPECT_EQ(Physics2D::OverlapPoint({3, y}), box) << y;
        EXPECT_EQ(Physics2D::Raycast({0, y}, {1, 0}).collider, box) << y;
    }
    EXPECT_EQ(Physics2D::OverlapPoint({3, 10}), nullptr);
}

TEST_F(Physics2DTest, ThreeDimensionalRaysMeetCollidersInTheirPlane) {
    // The ray meets the plane z = 5 at (6.2, 0.1), inside the box, after 10 + 5 = 15 units. A
    // reach of 10 ends at z = 0, short of it.
    far->GetTransform()->SetPosition({6, 0, 5});
    RaycastHit2D hit = Physics2D::GetRayIntersection(Ray({6.2f, 0.1f, -10}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetSceneObject(), far);
    EXPECT_NEAR(hit.distance, 15.0f, 1e-4f);
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({6.2f, 0.1f, -10}, {0, 0, 1}), 10.0f));
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({6.2f, 0.1f, -10}, {0, 0, 1}), 100.0f, 1u));
    hit = Physics2D::GetRayIntersection(Ray({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider2D>()) << "parallel to the planes: a 2D cast";
}
