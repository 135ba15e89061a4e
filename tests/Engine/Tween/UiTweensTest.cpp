/*
 * Runs the UI tweens on real components inside the engine's frame loop instead of ticking the
 * manager by hand. Each helper takes a component, an end value and a duration, and its tween must
 * reach that value and end when the component's object is destroyed.
 */
#include "Engine/Tween/UiTweens.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace {
class UiTweensTest : public Tests::UiFixture {};
} // namespace

TEST_F(UiTweensTest, TweensReachTheirTargetsAndStopWithTheirComponent) {
    RectTransform* rect = Element("Needle", {100, 0}, {20, 60});
    auto* image = rect->GetSceneObject()->AddComponent<Image>();
    auto* group = rect->GetSceneObject()->AddComponent<CanvasGroup>();
    Tween::UiTweens::AnchorPos(rect, {-100, 0}, 0.5f).SetEase(Tween::Ease::Linear);
    Tween::UiTweens::FillAmount(image, 0.25f, 0.5f);
    Tween::UiTweens::Fade(image, 0.0f, 0.5f);
    Tween::UiTweens::Fade(group, 0.5f, 0.5f);
    Runtime::RunSeconds(0.25f);
    // The needle covers 200 units in 0.5 s, so 8 units allow for about 0.02 s of frame rounding.
    EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 8.0f) << "halfway";
    Runtime::RunSeconds(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(-100, 0));
    // The fixture's screen is 750 wide with its centre at 375, so an offset of -100 lands at 275.
    EXPECT_NEAR(ToScreen(rect, {0, 0}).x, 275.0f, 1e-3f) << "the element moved on screen";
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);

    Tween::UiTweens::AnchorPos(rect, {100, 0}, 1.0f);
    Runtime::RunFrame();
    Object::Destroy(rect->GetSceneObject());
    Runtime::RunFrames(3);
    EXPECT_EQ(Tween::TweenManager::ActiveCount(), 0u) << "killed with the object";
    // The cast picks between the Graphic and CanvasGroup overloads; a null target yields an empty
    // handle, which tests as false.
    EXPECT_FALSE(Tween::UiTweens::Fade(static_cast<Graphic*>(nullptr), 1.0f, 1.0f));
}
