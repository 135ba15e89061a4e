/*
 * Checks how the player's body follows the play settings and how it is held before play. Friction
 * picks the body's shared physics material, while the player scale goes to the body's parent; both
 * are read on building and followed afterwards. The body stays kinematic until the play-start view
 * is executed, and then falls.
 */
#include "App/Game/View/PlayerBodyView.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/View/PlayerPlayStart2DView.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

using App::Game::Const::kFrictionType;

namespace {
class PlayerBodyViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(PlayerBodyViewTest, FrictionAndSizeFollowTheSettings) {
    WritePlayer();
    // Set before building, unlike the changes further down, so the starting value and the live
    // update are both covered.
    Playing().SetPlayerScale(0.8f);
    Engine::SceneObject* boy = Build("Player/Boy");
    ASSERT_TRUE(boy);
    Engine::SceneObject* body = boy->FindChild("Body");
    auto* rigidbody = body->GetComponent<Engine::Rigidbody2D>();
    // No friction type has been set here, so the Low material is what the default setting gives.
    EXPECT_EQ(rigidbody->SharedMaterial(), Engine::Resources::Load<Engine::PhysicsMaterial2D>("Physics/Low"));
    EXPECT_EQ(boy->GetTransform()->LocalScale(), Engine::Vector3(0.8f, 0.8f, 0.8f))
        << "the body's parent scales";

    Playing().SetFrictionType(kFrictionType::High);
    Playing().SetPlayerScale(1.5f);
    EXPECT_EQ(rigidbody->SharedMaterial(),
              Engine::Resources::Load<Engine::PhysicsMaterial2D>("Physics/High"));
    EXPECT_EQ(boy->GetTransform()->LocalScale(), Engine::Vector3(1.5f, 1.5f, 1.5f));
    // The body keeps scale one because it inherits its parent's; scaling both would give 1.5 times
    // 1.5, or 2.25.
    EXPECT_EQ(body->GetTransform()->LocalScale(), Engine::Vector3::One());
}

TEST_F(PlayerBodyViewTest, ThePlayerIsHeldUntilPlayStart) {
    WritePlayer();
    Engine::SceneObject* boy = Build("Player/Boy");
    ASSERT_TRUE(boy);
    Engine::SceneObject* body = boy->FindChild("Body");
    auto* rigidbody = body->GetComponent<Engine::Rigidbody2D>();
    EXPECT_TRUE(rigidbody->IsKinematic());
    EXPECT_FLOAT_EQ(rigidbody->Mass(), 2.0f);
    // Half a second is long enough for a free body to drop visibly, so an unchanged position shows
    // that it is held.
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_EQ(body->GetTransform()->Position(), Engine::Vector3::Zero());

    body->GetComponent<App::Game::View::PlayerPlayStart2DView>()->Execute();
    EXPECT_FALSE(body->FindChild("Shadow")->ActiveSelf());
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_LT(body->GetTransform()->Position().y, -0.5f) << "falls once released";
}
