/*
 * Checks how the canvas scaler's match value follows the shape of the screen: 0 (match the width)
 * at 9:16 and taller, 1 (match the height) at 3:4 and wider, and a straight line between. MatchFor
 * is tested as a pure calculation first, then through a live canvas whose screen changes.
 */
#include "LoomLib/CanvasScalePresenter.h"

#include "Engine/Device/Screen.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasScaler.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using LoomLib::CanvasScalePresenter;

namespace {
using CanvasScalePresenterTest = Tests::UiFixture;
} // namespace

TEST_F(CanvasScalePresenterTest, BlendsFromMatchingWidthOnTallScreensToHeightOnWideOnes) {
    struct Case {
        int width, height;
        float match;
    };
    // Height over width decides the value. For 900 by 1400 it is 1.5556, giving (1.5556 - 1.7778)
    // / -0.4444 = 0.5; ratios outside 1.3333 to 1.7778 are clamped to 1 or 0.
    const Case cases[] = {
        {1080, 1920, 0.0f},                                     // 9:16
        {1080, 2340, 0.0f},                                     // taller: still the width
        {1536, 2048, 1.0f},                                     // 3:4
        {2048, 1536, 1.0f},                                     // wider still: still the height
        {900, 1400, (1400.0f / 900.0f - 1.77777f) / -0.44444f}, // between: linear
        {750, 1334, 0.0f},                                      // the design, a hair taller than 9:16
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScalePresenter::MatchFor(c.width, c.height), c.match, 1e-4f)
            << c.width << "x" << c.height;
    EXPECT_NEAR(CanvasScalePresenter::MatchFor(900, 1400), 0.5f, 0.01f) << "linear between the two";
}

TEST_F(CanvasScalePresenterTest, AppliesWhenCreatedAndAgainWhenTheScreenChanges) {
    Engine::SceneManager::CreateScene("UI");
    auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
    Engine::Screen::SetResolution(1536, 2048);
    canvasObject->AddComponent<CanvasScalePresenter>();
    // Read without running a frame, so the value was applied while the component was being added;
    // a later resize needs a frame.
    EXPECT_NEAR(scaler->MatchWidthOrHeight(), 1.0f, 1e-4f);

    Engine::Screen::SetResolution(1080, 2340); // the window was made narrower
    Engine::Runtime::RunFrame();
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 0.0f);
    // The whole design width stays on screen.
    EXPECT_NEAR(canvas->Size().x, 750.0f, 0.5f);
}
