/*
 * Drives a small state machine from JSON and checks its transitions, parameters, state behaviours
 * and frame events. The Boy template has an Idle state that moves a child, a Jump state that moves
 * the root once and returns at its exit time, and a Run state entered by a float condition. The
 * probe component counts events, and the state behaviour records entries and sets the parameter
 * that Idle reads as its cycle offset. The last test feeds in a faulty machine and looks for the
 * messages it logs.
 */
#include "Engine/Rendering/Animator.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/AnimationEventRegistry.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace Tests {
// Counts the frame events that reach it.
class AnimatorEventProbe : public Behaviour {
public:
    void OnLand() { ++landed; }
    int landed = 0;
};

// Sets the cycle offset of the state it is attached to, as the game's cycle setters do.
class OffsetOnEnter : public StateMachineBehaviour {
public:
    // Runs while the state is being entered, so the value set here must already count for that
    // same entry. The name is copied into the member, which lets a test read it after the call has
    // returned.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        ++entered;
        enteredName = std::string(state.name);
        animator.SetFloat("Offset", 0.5f);
    }
    int entered = 0;
    std::string enteredName;
};
} // namespace Tests

// The templates refer to the component, the event method and the state behaviour by name, without
// the namespace. Each of the three kinds has its own registration.
INKGUARD_REGISTER_COMPONENT(Tests::AnimatorEventProbe);
INKGUARD_REGISTER_ANIMATION_EVENT(Tests::AnimatorEventProbe, OnLand);
INKGUARD_REGISTER_STATE_MACHINE_BEHAVIOUR(Tests::OffsetOnEnter);

namespace {
class AnimatorTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Idle bobs the Body child; Jump lifts the root and lands at 0.25 s, then goes back.
        WriteContent("Boy.json", R"({"name": "Boy", "components": [
            {"type": "AnimatorEventProbe"},
            {"type": "Animator", "defaultState": "Idle", "states": [
              {"name": "Idle", "behaviours": ["OffsetOnEnter"], "cycleOffsetParameter": "Offset",
               "clip": {"tracks": [{"path": "Body", "property": "Position",
                 "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 1]}]}]},
               "transitions": [{"to": "Jump", "trigger": "Jump"},
                               {"to": "Run", "parameter": "Speed", "mode": "Greater", "threshold": 1}]},
              {"name": "Jump", "loop": false,
               "clip": {"tracks": [{"property": "Position",
                 "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.25, "value": [0, 2]}, {"time": 0.5, "value": [0, 0]}]}],
                 "events": [{"time": 0.25, "function": "OnLand"}]},
               "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
              {"name": "Run", "clip": {"length": 1}}]}],
            "children": [{"name": "Body"}]})");
    }
    SceneObject* Boy() {
        SceneObject* boy = Instantiate(Resources::LoadTemplate("Boy"));
        EXPECT_TRUE(boy);
        return boy;
    }
};
} // namespace

TEST_F(AnimatorTest, TriggersChangeStateAndFrameEventsCallTheNamedMethod) {
    SceneObject* boy = Boy();
    auto* animator = boy->GetComponent<Animator>();
    auto* probe = boy->GetComponent<Tests::AnimatorEventProbe>();
    Runtime::RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    Runtime::RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump")) << "used up";
    EXPECT_EQ(probe->landed, 0);

    // Jump was entered in the frame before, so this carries it just past the landing event at 0.25
    // s and into the falling half of the clip.
    Runtime::RunSeconds(0.25f);
    EXPECT_EQ(probe->landed, 1) << "the event at 0.25 s has been passed";
    // normalizedTime is a fraction of the clip, and Jump lasts 0.5 s, so this gives seconds.
    // Reading the time back avoids assuming how many frames ran. At 0.2667 s, for example, the
    // height is 2 * 0.2333 / 0.25, about 1.87.
    float elapsed = animator->GetCurrentAnimatorStateInfo().normalizedTime * 0.5f;
    ASSERT_GT(elapsed, 0.25f);
    EXPECT_NEAR(boy->GetTransform()->LocalPosition().y, 2.0f * (0.5f - elapsed) / 0.25f, 1e-3f)
        << "on the way down";

    // Together with the time already spent this passes 0.5 s, where exitTime 1 lets Jump go back
    // to Idle. Idle only moves Body, so the root's height afterwards is what Jump left behind.
    Runtime::RunSeconds(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "left after its exit time";
    EXPECT_EQ(probe->landed, 1) << "fired once";
    EXPECT_NEAR(boy->GetTransform()->LocalPosition().y, 0.0f, 1e-4f) << "the jump held its last pose";
}

TEST_F(AnimatorTest, StateBehavioursRunOnEnterBeforeTheCycleOffsetIsRead) {
    SceneObject* boy = Boy();
    auto* animator = boy->GetComponent<Animator>();
    auto* setter = animator->GetBehaviour<Tests::OffsetOnEnter>();
    ASSERT_TRUE(setter);
    Runtime::RunFrame();
    EXPECT_EQ(setter->entered, 1);
    EXPECT_EQ(setter->enteredName, "Idle");
    // Started half way through its clip, then one frame on.
    EXPECT_NEAR(boy->FindChild("Body")->GetTransform()->LocalPosition().y, 0.5f + 1.0f / 60.0f, 1e-3f);

    // The condition is Greater with a threshold of 1, so 2 meets it on the next frame. Reading a
    // parameter that nobody set gives 0.
    animator->SetFloat("Speed", 2);
    Runtime::RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Run") << "a float condition";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Unknown"), 0.0f);

    // Play enters the state at once, without a frame, and the behaviour sets Offset to 0.5 again;
    // the explicit start time of 0.25 must still win. No frame is run after this, since Speed is
    // still 2 and meets the condition for Run.
    animator->Play("Idle", 0.25f);
    EXPECT_EQ(setter->entered, 2);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f) << "Play's time wins";

    Tests::LogCapture errors;
    // An unknown state logs one line and leaves the current state alone.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find("no state 'Nowhere'"), std::string::npos);
}

TEST_F(AnimatorTest, BadStateMachinesLogAndKeepRunning) {
    WriteContent("Bad.json", R"({"name": "Bad", "components": [{"type": "Animator", "states": [
        {"name": "A", "behaviours": ["NoSuchBehaviour"], "transitions": [{"to": "Z", "trigger": "t"}, {"to": "A"}],
         "clip": {"events": [{"time": 0, "function": "NobodyHasThis"}], "length": 1}}]}]})");
    // Capturing starts before the template is instantiated, so messages from setting up the
    // machine are caught along with those from the frames.
    Tests::LogCapture errors;
    SceneObject* bad = Instantiate(Resources::LoadTemplate("Bad"));
    ASSERT_TRUE(bad);
    // The trigger belongs to the transition whose target Z does not exist, so the machine has to
    // stay in A.
    bad->GetComponent<Animator>()->SetTrigger("t");
    Runtime::RunFrames(3);
    EXPECT_EQ(bad->GetComponent<Animator>()->CurrentStateName(), "A");
    // The lines are joined because only the presence of each message matters, not its order or
    // which line holds it.
    std::string all;
    for (auto& line : errors.Lines())
        all += line + "\n";
    for (const char* expected : {"unknown behaviour 'NoSuchBehaviour'", "to 'Z' goes to no state",
                                 "to 'A' has no condition", "'NobodyHasThis' on 'Bad' has no receiver"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}
