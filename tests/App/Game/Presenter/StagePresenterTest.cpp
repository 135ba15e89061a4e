/*
 * Builds a small stage from inline JSON, wraps its StageView in a StagePresenter and checks what
 * the presenter does to the scene objects beneath it. The fixture writes the JSON as content and
 * instantiates it, and the tests then step the engine by hand, because falling bodies and removed
 * objects show only after frames have run. They cover traps held still until play starts, the
 * lookup of items, and a disposal that may be repeated and followed by other calls.
 */
#include "App/Game/Presenter/StagePresenter.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/View/IItemView.h"
#include "App/Game/View/ITrapView.h"
#include "App/Game/View/StageView.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <gtest/gtest.h>

using App::Game::Presenter::StagePresenter;
using App::Game::View::StageView;

namespace {

// A stage with the player's start, a bomb, spikes and an apple (inactive when asked).
std::string StageJson(bool appleActive) {
    return std::string(R"({"name": "Stage3", "components": [{"type": "StageView"}], "children": [
        {"name": "Start", "transform": {"position": [0, 1]},
         "components": [{"type": "PlayerPositionView", "_dummyObject": "Start/Figure"}],
         "children": [{"name": "Figure"}]},
        {"name": "Bomb", "tag": "Trap", "transform": {"position": [-2, 4]},
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4},
                        {"type": "BombView", "_bodyObject": "Bomb/Body", "_rigidbody": "Bomb"}],
         "children": [{"name": "Body"}]},
        {"name": "Spikes", "tag": "Trap", "transform": {"position": [2, 4]},
         "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 0.3]},
                        {"type": "TogeView", "_rigidbody": "Spikes"}]},
        {"name": "Apple", "tag": "Item", "active": )") +
           (appleActive ? "true" : "false") + R"(, "components": [{"type": "ItemSimpleView"}]}]})";
}

class StagePresenterTest : public Tests::PlayFixture {
protected:
    // The file must be written before Build reads it. Null means that the build failed or the root
    // has no StageView, so callers assert on the result first.
    StageView* MakeStage(bool appleActive = true) {
        WriteContent("Stage/Stage3.json", StageJson(appleActive));
        Engine::SceneObject* stage = Build("Stage/Stage3");
        return stage ? stage->GetComponent<StageView>() : nullptr;
    }
    // Neither lookup is checked, so name must be an object in the stage that carries a
    // Rigidbody2D.
    static Engine::Rigidbody2D* Body(StageView* stage, const char* name) {
        return stage->GetSceneObject()->FindChild(name)->GetComponent<Engine::Rigidbody2D>();
    }
};

} // namespace

TEST_F(StagePresenterTest, BombsAndSpikesWaitForPlayStart) {
    StageView* stage = MakeStage();
    ASSERT_TRUE(stage);
    StagePresenter presenter(*stage);
    ASSERT_EQ(presenter.GetComponents<App::Game::View::ITrapView>().size(), 2u);

    // A free body would drop a long way in one second, so an unchanged height shows that the traps
    // are held, not just slow.
    Engine::Runtime::RunSeconds(1.0f);
    for (const char* name : {"Bomb", "Spikes"}) {
        EXPECT_TRUE(Body(stage, name)->IsKinematic()) << name;
        EXPECT_NEAR(Body(stage, name)->GetTransform()->Position().y, 4.0f, 1e-5f) << name << " stays put";
    }
    presenter.PlayStart();
    for (const char* name : {"Bomb", "Spikes"})
        EXPECT_EQ(Body(stage, name)->BodyType(), Engine::RigidbodyType2D::Dynamic) << name;
    // Dropping from 4 to below 3 in half a second takes an acceleration of about 8, as 0.5 * 8 *
    // 0.25 is 1.
    Engine::Runtime::RunSeconds(0.5f);
    for (const char* name : {"Bomb", "Spikes"})
        EXPECT_LT(Body(stage, name)->GetTransform()->Position().y, 3.0f) << name << " falls";
}

TEST_F(StagePresenterTest, StartPositionItemsAndRemoval) {
    StageView* stage = MakeStage();
    ASSERT_TRUE(stage);
    StagePresenter presenter(*stage);
    Engine::SceneObject* root = stage->GetSceneObject();
    EXPECT_EQ(presenter.GetTransform(), root->GetTransform());
    EXPECT_EQ(presenter.GetPlayerPositionTransform(), root->FindChild("Start")->GetTransform());
    EXPECT_EQ(&presenter.GetDisposable(), static_cast<Engine::IDisposable*>(&presenter));
    Engine::Runtime::RunFrame();
    EXPECT_EQ(root->FindChild("Start/Figure"), nullptr) << "the placeholder figure is removed";

    EXPECT_TRUE(presenter.CheckExistItem());
    // No frame runs between taking the apple and the next check, so the answer can't come from the
    // object having been destroyed.
    root->FindChild("Apple")->GetComponent<App::Game::View::IItemView>()->Execute({0, 0, 0});
    EXPECT_FALSE(presenter.CheckExistItem()) << "a taken item no longer counts, even before it is gone";

    // The raw root pointer dangles once the stage is destroyed; the Ref can still be tested then,
    // and turns false.
    Engine::Ref<Engine::SceneObject> alive(root);
    presenter.Dispose();
    presenter.Dispose();
    Engine::Runtime::RunFrame();
    EXPECT_FALSE(alive);
    presenter.PlayStart(); // the stage is gone: nothing to do, nothing to crash on
    EXPECT_EQ(presenter.GetTransform(), nullptr);
}

TEST_F(StagePresenterTest, AnInactiveItemIsNoItem) {
    StageView* stage = MakeStage(false);
    ASSERT_TRUE(stage);
    EXPECT_FALSE(StagePresenter(*stage).CheckExistItem());
}
