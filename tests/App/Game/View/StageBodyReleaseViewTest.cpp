/*
 * Checks that a stage's food hangs still until play starts and then falls. The apple's body is
 * built without a body type, and the release view is expected to hold it as kinematic. Starting
 * play on the presenter must free it, although the presenter is given the stage view and nothing
 * else.
 */
#include "App/Game/View/StageBodyReleaseView.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/Presenter/StagePresenter.h"
#include "App/Game/View/StageView.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

using App::Game::Presenter::StagePresenter;

namespace {
class StageBodyReleaseViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(StageBodyReleaseViewTest, FoodStaysWhereThePlayerSawItUntilPlayStarts) {
    WriteContent("Stage/Stage1.json",
                 R"({"name": "Stage1", "components": [{"type": "StageView"}], "children": [
        {"name": "Start", "components": [{"type": "PlayerPositionView"}]},
        {"name": "Apple", "tag": "Item", "transform": {"position": [1, 3]},
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3},
                        {"type": "ItemSimpleView"}, {"type": "StageBodyReleaseView", "_rigidbody": "Apple"}]}]})");
    Engine::SceneObject* stage = Build("Stage/Stage1");
    ASSERT_TRUE(stage);
    Engine::SceneObject* apple = stage->FindChild("Apple");
    auto* body = apple->GetComponent<Engine::Rigidbody2D>();
    // Takes the stage view by reference, so the stage has to be built first and stay alive as long
    // as the presenter.
    StagePresenter presenter(*stage->GetComponent<App::Game::View::StageView>());

    // A free fall at 9.8 would cover about 4.9 units in this second, so an unchanged height shows
    // a real hold.
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FLOAT_EQ(apple->GetTransform()->Position().y, 3.0f) << "held before play";

    // The call has to travel from the presenter through the stage to the release view on the
    // apple.
    presenter.PlayStart();
    EXPECT_FALSE(body->IsKinematic());
    // Half a second of falling at 9.8 covers about 1.2 units, from 3 to about 1.8, just under the
    // limit.
    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_LT(apple->GetTransform()->Position().y, 2.0f) << "falls once play has started";
}
