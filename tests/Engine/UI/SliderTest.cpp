/*
 * Drives a Slider with simulated pointer events and checks its value, drag state and published
 * changes. SetUp builds the track and subscribes a recorder; each test then queues input and runs
 * a frame before it reads the outcome.
 */
#include "Engine/UI/Slider.h"

#include "Engine/Device/Input.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/UI/Image.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace {

// A 400-wide track at the screen centre (x 175 .. 575 on screen), values 0.5 .. 2.
class SliderTest : public Tests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* track = Element("Track", {0, 0}, {400, 40});
        track->GetSceneObject()->AddComponent<Image>();
        slider = track->GetSceneObject()->AddComponent<Slider>();
        slider->SetRange(0.5f, 2.0f);
        // The range is set first so that 1.0 lies inside it; this starting value must not reach
        // published, whose size is checked later.
        slider->SetValueWithoutNotify(1.0f);
        slider->OnValueChanged().Subscribe([this](const float& v) { published.push_back(v); });
        Runtime::RunFrame();
    }
    Slider* slider = nullptr;
    std::vector<float> published;
};

TEST_F(SliderTest, ADragFromTheTrackFollowsThePointerAndStaysInRange) {
    // Half of the track is half of the range: 0.5 + 0.5 * 1.5 = 1.25.
    Input::PointerDown(0, {175 + 200, 667}, true); // the middle: 1.25
    Runtime::RunFrame();
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_NEAR(slider->Value(), 1.25f, 1e-4f);
    Input::PointerMove(0, {175 + 400, 900}, true); // off the track vertically still drags
    Runtime::RunFrame();
    EXPECT_NEAR(slider->Value(), 2.0f, 1e-4f);
    // Left of the track's start at 175, so the value stops at the minimum.
    Input::PointerMove(0, {10, 667}, true);
    Runtime::RunFrame();
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
    Input::PointerUp(0, {10, 667}, true);
    Runtime::RunFrame();
    EXPECT_FALSE(slider->IsDragging());
    // One entry each for the press and the two moves; the release at the same point changes
    // nothing and publishes nothing.
    EXPECT_EQ(published.size(), 3u);
}

TEST_F(SliderTest, ATouchBesideTheTrackDoesNothing) {
    Input::PointerDown(0, {375, 300}, true);
    Runtime::RunFrame();
    // This point is the track's right end and would give 2.0 if the press outside had started a
    // drag.
    Input::PointerMove(0, {575, 667}, true);
    Runtime::RunFrame();
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_TRUE(published.empty());
}

} // namespace
