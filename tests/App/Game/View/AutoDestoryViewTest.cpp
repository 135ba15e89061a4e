/*
 * Checks two small view components against the clock: one removes its object after a set life
 * time, the other passes an animation's frame event on to subscribers. Both tests look just before
 * and just after the expected moment.
 */
#include "App/Game/View/AutoDestoryView.h"

#include "App/Game/View/AnimationEventTrigger.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Ref.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
class AutoDestoryViewTest : public Tests::EngineFixture {};
} // namespace

TEST_F(AutoDestoryViewTest, TheObjectGoesAfterItsLifeTime) {
    WriteContent("Puff.json",
                 R"({"name": "Puff", "components": [{"type": "AutoDestoryView", "_LifeTime": 0.5}],
        "children": [{"name": "Smoke"}]})");
    // The Ref turns false once the object is destroyed, so it can be tested safely after the
    // object has gone.
    Engine::Ref<Engine::SceneObject> puff(Engine::Instantiate(Engine::Resources::LoadTemplate("Puff")));
    ASSERT_TRUE(puff);
    // 0.45 and then 0.55 seconds lie on either side of the 0.5 second life time.
    Engine::Runtime::RunSeconds(0.45f);
    EXPECT_TRUE(puff);
    Engine::Runtime::RunSeconds(0.1f);
    EXPECT_FALSE(puff);

    // Gone before its time: the timer goes with it.
    Engine::Ref<Engine::SceneObject> early(Engine::Instantiate(Engine::Resources::LoadTemplate("Puff")));
    Engine::Runtime::RunSeconds(0.1f);
    // Destroyed after about 0.1 seconds; the run that follows goes past the 0.5 second mark, where
    // a leftover timer would fire.
    Engine::Object::Destroy(early.Get());
    Engine::Runtime::RunSeconds(1.0f);
    EXPECT_FALSE(early);
}

TEST_F(AutoDestoryViewTest, AnimationFrameEventsReachTheTrigger) {
    WriteContent("Blink.json", R"({"name": "Blink", "components": [
        {"type": "Animation", "clip": {"length": 1, "events": [{"time": 0.25, "function": "OnFrameEvent"}]}},
        {"type": "AnimationEventTrigger"}]})");
    Engine::SceneObject* blink = Engine::Instantiate(Engine::Resources::LoadTemplate("Blink"));
    ASSERT_TRUE(blink);
    int signals = 0;
    blink->GetComponent<App::Game::View::AnimationEventTrigger>()->ObservableOnEvent().Subscribe(
        [&] { ++signals; });
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_EQ(signals, 0);
    // By 0.3 seconds the event at 0.25 has passed once and the one-second clip has not ended, so
    // exactly one signal is due.
    Engine::Runtime::RunSeconds(0.1f);
    EXPECT_EQ(signals, 1);
}
