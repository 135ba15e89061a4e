/*
 * Checks that a cup takes its mass from the weight setting, both when it is created and on each
 * later change, with no frame run in between.
 */
#include "App/Game/View/CupView.h"

#include "App/Game/PlayFixture.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using App::Game::Const::kCupWeightType;

namespace {
class CupViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(CupViewTest, MassFollowsTheWeightTypeAtOnce) {
    // Set before the cup is built, so the first mass checked comes from the stored setting and not
    // from a change.
    Playing().SetCupWeightType(kCupWeightType::Middle);
    // The three masses differ, so each of them identifies one weight type: Light 0.5, Middle 2,
    // Heavy 8.
    WriteContent("Cup.json", R"({"name": "Cup", "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "CupView", "_MassList": [0.5, 2, 8], "_rigidbody": "."}]})");
    Engine::SceneObject* cup = Build("Cup");
    ASSERT_TRUE(cup);
    auto* body = cup->GetComponent<Engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f) << "the current setting arrives when the cup is made";
    Playing().SetCupWeightType(kCupWeightType::Heavy);
    EXPECT_FLOAT_EQ(body->Mass(), 8.0f);
    Playing().SetCupWeightType(kCupWeightType::Light);
    EXPECT_FLOAT_EQ(body->Mass(), 0.5f);

    Engine::Object::Destroy(cup);
    Engine::Runtime::RunFrame();
    Playing().SetCupWeightType(kCupWeightType::Heavy); // a removed cup no longer listens
}
