/*
 * Checks that being hurt and dying are handled apart. A hurt leaves the collider on and is silent,
 * while a death marks the player dead, turns the collider off and plays one sound. A further death
 * changes nothing in what was played.
 */
#include "App/Game/View/PlayerDead2DView.h"

#include "App/Game/PlayFixture.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using App::Game::Const::kDeadType;
using App::Game::View::PlayerDead2DView;

namespace {
class PlayerDead2DViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(PlayerDead2DViewTest, DiesOnceWithOneSoundAndItsCollidersOff) {
    WritePlayer();
    Engine::SceneObject* boy = Build("Player/Boy");
    ASSERT_TRUE(boy);
    Engine::SceneObject* body = boy->FindChild("Body");
    auto* dead = body->GetComponent<PlayerDead2DView>();
    auto* collider = body->GetComponent<Engine::Collider2D>();

    dead->Damage(kDeadType::Blood);
    EXPECT_TRUE(Played().empty()) << "a hurt makes no sound";
    EXPECT_TRUE(collider->Enabled());

    dead->Execute(kDeadType::Clash);
    EXPECT_TRUE(dead->IsDead());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_EQ(Played(), std::vector<std::string>{"BoyDead"});

    Engine::Runtime::RunFrames(3);
    // Another death type is used, so it is the dead state and not a repeated type that must stop
    // it. The frames run afterwards give a late second sound time to appear.
    dead->Execute(kDeadType::Explosion);
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(Played(), std::vector<std::string>{"BoyDead"});
}
