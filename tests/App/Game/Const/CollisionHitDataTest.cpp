/*
 * Checks that a collision record of two scene objects compares tags per side, and that a side
 * stops matching once its object has been destroyed.
 */
#include "App/Game/Const/CollisionHitData.h"

#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class CollisionHitDataTest : public Tests::EngineFixture {};
} // namespace

TEST_F(CollisionHitDataTest, TagsOfBothSidesAndOfADestroyedObject) {
    SceneObject* player = SceneObject::Create("Boy");
    player->SetTag("Player");
    SceneObject* bomb = SceneObject::Create("Bomb");
    bomb->SetTag("Trap");
    App::Game::Const::CollisionHitData hit{player, bomb, {1, 2, 0}, {1, 0, 0}};
    EXPECT_TRUE(hit.CompareSelfTag("Player"));
    EXPECT_FALSE(hit.CompareSelfTag("Trap"));
    EXPECT_TRUE(hit.CompareHitTag("Trap"));

    Object::Destroy(bomb);
    // The frame lets the pending destruction finish before the tag is asked for again.
    Runtime::RunFrame();
    EXPECT_FALSE(hit.CompareHitTag("Trap")) << "a late reader sees the destroyed object as gone";
    EXPECT_TRUE(hit.CompareSelfTag("Player"));
}
