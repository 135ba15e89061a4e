/*
 * Feeds pointer events into Input and checks which touch phase each following frame shows. The
 * tests queue events first, then let Phases run frames and spell out what it saw, so what matters
 * is which events fall between the same two frames.
 */
#include "Engine/Device/Input.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class InputTest : public Tests::EngineFixture {};

// Adds one letter per frame for touch 0, or a dash when there is none, so GetTouch is not asked
// for a missing touch. Input keeps the last frame's state afterwards, which the tests then read.
std::string Phases(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        Runtime::RunFrame();
        if (Input::TouchCount() == 0) {
            out += "-";
            continue;
        }
        switch (Input::GetTouch(0).phase) {
        case TouchPhase::Began:
            out += "B";
            break;
        case TouchPhase::Moved:
            out += "M";
            break;
        case TouchPhase::Stationary:
            out += "S";
            break;
        case TouchPhase::Ended:
            out += "E";
            break;
        case TouchPhase::Canceled:
            out += "C";
            break;
        }
    }
    return out;
}
} // namespace

TEST_F(InputTest, PhasesFollowThePointer) {
    Input::PointerDown(0, {10, 10}, true);
    EXPECT_EQ(Phases(2), "BS");
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::PointerMove(0, {20, 10}, true);
    EXPECT_EQ(Phases(1), "M");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 10.0f);
    Input::PointerUp(0, {20, 10}, true);
    EXPECT_EQ(Phases(1), "E");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Phases(1), "-");
}

TEST_F(InputTest, ATapBetweenTwoFramesStillShowsBeganThenEnded) {
    Input::PointerDown(0, {5, 5}, true);
    Input::PointerUp(0, {5, 5}, true);
    EXPECT_EQ(Phases(3), "BE-");
}

TEST_F(InputTest, ScriptedStrokeReplaysOnePointPerFrame) {
    // Three points give B at 0, M at 10 and M at 20; the release takes a frame of its own.
    Input::PlayScript(Input::StrokeScript({{0, 0}, {10, 0}, {20, 0}}, 0.0f));
    EXPECT_EQ(Phases(5), "BMME-");
    EXPECT_FALSE(Input::IsScriptPlaying());
}
