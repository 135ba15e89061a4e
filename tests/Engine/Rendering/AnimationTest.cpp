/*
 * Plays animation clips loaded from JSON and checks the pose, the play state and the events fired
 * after a known number of frames. Make writes a template whose wrap mode and automatic start vary,
 * and the tests then step the runtime at 60 frames a second, so 18 frames are 0.3 s. The position
 * track moves 10 units in a second, which turns elapsed time straight into an expected x. A second
 * fixture fades user interface elements through alpha tracks.
 */
#include "Engine/Rendering/Animation.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/AnimationEventRegistry.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace Tests {
class AnimationEventCounter : public Behaviour {
public:
    void OnTick() { ++ticks; }
    int ticks = 0;
};
} // namespace Tests

// The clip JSON names the component and its method as text, so both must be registered before a
// template is loaded. The JSON uses the class name without its namespace.
INKGUARD_REGISTER_COMPONENT(Tests::AnimationEventCounter);
INKGUARD_REGISTER_ANIMATION_EVENT(Tests::AnimationEventCounter, OnTick);

namespace {
class AnimationTest : public Tests::EngineFixture {
protected:
    // Slides from x = 0 to x = 10 in one second; blinks the Face child off from 0.5 s and tints
    // it from white to red.
    SceneObject* Make(const char* wrap, bool automatically) {
        // The position keys are listed with the later time first on purpose: x only runs from 0 to
        // 10 if they are put in time order. Values appear both as arrays and as objects with an
        // "x".
        WriteContent("Slide.json", std::string(R"({"name": "Slide", "components": [
            {"type": "AnimationEventCounter"},
            {"type": "Animation", "wrapMode": ")") +
                                       wrap + R"(", "playAutomatically": )" +
                                       (automatically ? "true" : "false") + R"(, "clip": {
              "tracks": [{"property": "Position", "keys": [{"time": 1, "value": [10, 0]}, {"time": 0, "value": [0, 0]}]},
                         {"path": "Face", "property": "Active", "keys": [{"time": 0, "value": {"x": 1}}, {"time": 0.5, "value": {"x": 0}}]},
                         {"path": "Face", "property": "Color", "keys": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#FF0000"}]}],
              "events": [{"time": 0.5, "function": "OnTick"}]}}],
            "children": [{"name": "Face", "components": [{"type": "ShapeRenderer"}]}]})");
        // Make reuses the path "Slide" with other settings, even within one test, so a template
        // cached from an earlier call must not be handed back.
        Resources::ClearCache();
        SceneObject* o = Instantiate(Resources::LoadTemplate("Slide"));
        EXPECT_TRUE(o);
        return o;
    }
    static float X(SceneObject* o) { return o->GetTransform()->LocalPosition().x; }
};
} // namespace

TEST_F(AnimationTest, StopRewindAndPlay) {
    SceneObject* o = Make("Once", false);
    auto* animation = o->GetComponent<Animation>();
    Runtime::RunFrames(12);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(X(o), 0.0f);

    animation->Play();
    Runtime::RunFrames(18); // 0.3 s
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_NEAR(X(o), 3.0f, 1e-3f);

    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    Runtime::RunFrames(12);
    EXPECT_NEAR(X(o), 3.0f, 1e-3f) << "stopping keeps the pose";
    EXPECT_FLOAT_EQ(animation->Time(), 0.0f) << "and rewinds the time";

    // Stop left the pose at x = 3 but the time at 0, so Play has to apply the first pose at once,
    // before a frame runs.
    animation->Play();
    EXPECT_FLOAT_EQ(X(o), 0.0f) << "playing after a stop starts from the beginning";
    Runtime::RunFrames(24);
    animation->Rewind();
    EXPECT_FLOAT_EQ(X(o), 0.0f);
    EXPECT_TRUE(animation->IsPlaying()) << "rewinding goes on playing";
    // Six frames are 0.1 s after the rewind, hence x = 1.
    Runtime::RunFrames(6);
    EXPECT_NEAR(X(o), 1.0f, 1e-3f);
}

TEST_F(AnimationTest, OnceEndsOnItsLastPoseAndLoopsRepeatTheirEvents) {
    SceneObject* once = Make("Once", true);
    auto* counter = once->GetComponent<Tests::AnimationEventCounter>();
    // 1.2 s, which is past the end of the one second clip, so the final pose must hold without
    // running on or wrapping.
    Runtime::RunFrames(72);
    EXPECT_FALSE(once->GetComponent<Animation>()->IsPlaying());
    EXPECT_FLOAT_EQ(X(once), 10.0f);
    EXPECT_EQ(counter->ticks, 1);
    SceneObject* face = once->FindChild("Face");
    EXPECT_FALSE(face->ActiveSelf()) << "the active track switched the child off";
    EXPECT_EQ(face->GetComponent<ShapeRenderer>()->Tint(), Color(1, 0, 0, 1));
    Object::Destroy(once);

    SceneObject* loop = Make("Loop", true);
    counter = loop->GetComponent<Tests::AnimationEventCounter>();
    // Two whole loops and a quarter: x is 10 * 0.25 = 2.5. The third event would only come at 2.5
    // s.
    Runtime::RunFrames(135); // 2.25 s
    EXPECT_TRUE(loop->GetComponent<Animation>()->IsPlaying());
    EXPECT_NEAR(X(loop), 2.5f, 1e-3f);
    EXPECT_EQ(counter->ticks, 2) << "at 0.5 s and 1.5 s";
    EXPECT_TRUE(loop->FindChild("Face")->ActiveSelf()) << "back on at the start of the third loop";

    SceneObject* pingPong = Make("PingPong", true);
    counter = pingPong->GetComponent<Tests::AnimationEventCounter>();
    // The way back starts at 1 s, so at 1.6 s the clip stands at 2 - 1.6 = 0.4 s and x is 4. The
    // event at 0.5 s is crossed at 0.5 s going forward and at 1.5 s going back.
    Runtime::RunFrames(96); // 1.6 s
    EXPECT_NEAR(X(pingPong), 4.0f, 1e-3f) << "on the way back";
    EXPECT_EQ(counter->ticks, 2) << "passed once each way";
}

namespace {
class AnimationAlphaTest : public Tests::EngineFixture {};

TEST_F(AnimationAlphaTest, AlphaTracksFadeACanvasGroupOrElseTheGraphics) {
    WriteContent("Fade.json", R"({"name": "Root", "children": [
        {"name": "Group", "components": [{"type": "CanvasGroup"}, {"type": "Image"}]},
        {"name": "Plain", "components": [{"type": "Image", "color": "#FF000080"}]}],
      "components": [{"type": "Animation", "wrapMode": "Once", "clip": {"tracks": [
        {"path": "Group", "property": "Alpha", "interpolation": "Linear",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]},
        {"path": "Plain", "property": "Alpha", "interpolation": "Linear",
         "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}}]})");
    SceneObject* root = Instantiate(Resources::LoadTemplate("Fade"));
    ASSERT_NE(root, nullptr);
    // Both fades are half way here. The tolerance of 0.03 leaves room for one frame, which changes
    // alpha by about 0.017.
    Runtime::RunSeconds(0.5f);
    auto* group = root->FindChild("Group")->GetComponent<UI::CanvasGroup>();
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(root->FindChild("Group")->GetComponent<UI::Image>()->Alpha(), 1.0f)
        << "the group carries it";
    // The track's value replaces the alpha given in the image's colour; multiplied by that 0x80 it
    // would be near 0.25.
    EXPECT_NEAR(root->FindChild("Plain")->GetComponent<UI::Image>()->Alpha(), 0.5f, 0.03f);
}
} // namespace
