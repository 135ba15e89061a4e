/*
 * Tests the roulette screen shown after a clear, from the sweeping needle through the rewarded ad
 * to the coin burst and the hand-over to the next stage. The fixture opens the screen with 10
 * coins already credited and adds the roulette's extra coins when the screen reports them, so the
 * stored balance shows whether anything was paid twice. A fake ad service decides whether an ad is
 * ready and whether it pays. Time moves only when a test runs the runtime, which lets the checks
 * sit just before and just after each delay. The coin and angle formulas are tested separately as
 * static functions.
 */
#include "App/Core/Controller/UIClearController.h"

#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/View/UIRoulette.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "LoomLib/AdManager.h"
#include "Support/OutGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using App::Core::Controller::UIClearController;
using App::Core::Data::UserDataHelper;
using Engine::Runtime;

namespace {

// The zones of the shipped roulette: x2 | x3 | x5 | x3 | x2 over -280 .. 280.
constexpr float kOnTimes3 = -100.0f;
constexpr float kOnTimes5 = 0.0f;

// Each test starts one second after a clear worth 10 coins, with the roulette open and the needle
// moving.
class UIClearControllerTest : public Tests::OutGameFixture {
protected:
    void SetUp() override {
        OutGameFixture::SetUp();
        // The counters are cleared here as well as at their declaration, because one test calls
        // SetUp again for each of its cases on the same fixture object.
        coinMultiCalls = nextCalls = shownCalls = 0;
        screen = out->ClearController();
        ASSERT_NE(screen, nullptr);
        // As the game flow does: the clear's 10 coins are credited before the screen, the
        // roulette's extra coins when the screen reports them.
        out->DelegateOnCoinMulti += [this](int claim) {
            ++coinMultiCalls;
            UserDataHelper::AddHasCoin(claim);
        };
        out->DelegateOnNext += [this] { ++nextCalls; };
        out->DelegateOnShownResult += [this] { ++shownCalls; };
        // A requirement of 0 days makes the clear open the roulette without regard to the install
        // date. It has to be set before Result, which chooses the screen.
        out->SetDaysRequiredToDisplayRoulette([] { return 0; });
        UserDataHelper::AddHasCoin(10);
        out->Result({true, 10});
        Runtime::RunSeconds(1.0f); // the scale-ins; the needle sweeps from here on
    }

    // No frame runs between placing the needle and the click, so the sweep cannot move it out of
    // the chosen zone.
    void Stop(float needleX) {
        screen->Roulette()->SetNeedleX(needleX);
        screen->BtnStop()->Click();
    }
    bool Active() const { return screen->GetSceneObject()->ActiveSelf(); }

    UIClearController* screen = nullptr;
    int coinMultiCalls = 0;
    int nextCalls = 0;
    int shownCalls = 0;
};

TEST_F(UIClearControllerTest, ShowsTheRouletteWithTheClearsCoinsAndTheRectangle) {
    EXPECT_TRUE(Active());
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(ads->rectangleShows, 1);
    EXPECT_TRUE(screen->Roulette()->IsSweeping());
    EXPECT_TRUE(screen->BtnStop()->IsInteractable());
    EXPECT_TRUE(screen->BtnNext()->IsInteractable());
}

// The first part samples the sweep frame by frame, and the second checks the preview at a known
// needle position.
TEST_F(UIClearControllerTest, TheNeedleSweepsToAndFroOverAllZonesAndThePreviewFollowsIt) {
    auto* roulette = screen->Roulette();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 90; ++i) {
        Runtime::RunFrame();
        lowest = std::min(lowest, roulette->NeedleX());
        highest = std::max(highest, roulette->NeedleX());
    }
    // The needle is seen only once per frame, so the turning points themselves can fall between
    // two samples. The tolerance of 12 allows for that.
    EXPECT_NEAR(lowest, roulette->MinX(), 12.0f);
    EXPECT_NEAR(highest, roulette->MaxX(), 12.0f);
    // The sweep is stopped first, or the next frame would move the needle away from the position
    // set below.
    roulette->StopRoulette();
    roulette->SetNeedleX(kOnTimes5);
    Runtime::RunFrame();
    auto* preview = roulette->GetSceneObject()->FindChild("Preview/Amount")->GetComponent<Engine::UI::Text>();
    // The preview shows the full amount, 10 x 5 = 50, and not the 40 extra coins that the roulette
    // would add.
    EXPECT_EQ(preview->GetText(), "50");
    EXPECT_FALSE(roulette->IsSweeping());
}

// Without a paid reward the screen unlocks and waits for next. A stop outside every zone is
// different: it shows no ad, adds nothing and goes on without a press.
TEST_F(UIClearControllerTest, EachWayThroughCreditsTheCoinsExactlyOnce) {
    struct Case {
        const char* name;
        bool readyAtStop;    // a rewarded ad is ready when stop is pressed
        bool readyAtShow;    // ... and still 0.5 s later
        bool pays;           // watched to the end
        float needleX;       // NAN: next is pressed without stopping
        int expectedShows;   // rewarded ads shown
        int expectedExtra;   // coins the roulette adds
        bool needsNextPress; // the screen waits for "next" after the stop
    };
    const Case cases[] = {
        {"rewarded stop on x3", true, true, true, kOnTimes3, 1, 20, false},
        {"rewarded stop on x5", true, true, true, kOnTimes5, 1, 40, false},
        {"stop without an ad ready", false, false, true, kOnTimes3, 0, 0, true},
        {"ad closed before it paid", true, true, false, kOnTimes3, 1, 0, true},
        {"ad gone during the wait", true, false, true, kOnTimes3, 0, 0, true},
        {"stop outside every zone", true, true, true, 400.0f, 0, 0, false},
        {"next without stopping", true, true, true, NAN, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ads->ready = c.readyAtStop;
        ads->pays = c.pays;
        // NAN does not compare equal even to itself, so the marker has to be tested with isnan.
        if (!std::isnan(c.needleX)) {
            Stop(c.needleX);
            // Readiness changes after the press but before the 0.5 s delay is over, which makes
            // the screen ask again when the ad is due. In the case of an ad gone during the wait,
            // no ad is shown.
            ads->ready = c.readyAtShow;
            Runtime::RunSeconds(0.6f);
        }
        EXPECT_EQ(ads->shows, c.expectedShows);
        if (c.needsNextPress) {
            // Whatever happened to the ad, exactly one answer came and the screen is usable again.
            EXPECT_EQ(nextCalls, 0);
            EXPECT_FALSE(screen->IsWaitingForReward());
            EXPECT_TRUE(screen->BtnNext()->IsInteractable());
            EXPECT_TRUE(screen->Roulette()->IsSweeping());
            screen->BtnNext()->Click();
        }
        Runtime::RunSeconds(2.0f);
        EXPECT_EQ(nextCalls, 1);
        // The multiplier event stays silent when there is nothing to add, rather than reporting 0.
        EXPECT_EQ(coinMultiCalls, c.expectedExtra > 0 ? 1 : 0);
        // The 10 coins come from SetUp, so a paid x3 gives 10 + 20 = 30 in total. Crediting the
        // clear's coins a second time would show up here.
        EXPECT_EQ(UserDataHelper::GetHasCoin(), 10 + c.expectedExtra);
        EXPECT_FALSE(Active());
        EXPECT_GE(ads->rectangleHides, 1) << "hiding the screen hides the rectangle";

        // A late answer or a second press changes nothing.
        for (auto& h : std::exchange(ads->handlers, {}))
            h(true);
        // The method is called directly, past the button and its locked state, so the screen
        // itself has to ignore the second request.
        screen->OnClickNext();
        Runtime::RunSeconds(2.0f);
        EXPECT_EQ(nextCalls, 1);
        EXPECT_EQ(UserDataHelper::GetHasCoin(), 10 + c.expectedExtra);
    }
}

TEST_F(UIClearControllerTest, WithoutAnotherServiceTheGamesAdManagerServesTheStop) {
    // A development build's ad manager grants every reward at once.
    Engine::Application::SetDevelopmentBuild(true);
    // The old instance is dropped before a new ad manager is created, so that the new component
    // can take its place as the shared one.
    LoomLib::AdManager::ResetInstanceForTests();
    Engine::SceneObject::Create("AdManager")->AddComponent<LoomLib::AdManager>();
    // With no service set, the screen falls back to the shared ad manager. The reward then brings
    // the balance from 10 to 10 + 20 = 30.
    screen->SetAds(nullptr);
    Stop(kOnTimes3);
    Runtime::RunSeconds(2.5f);
    EXPECT_EQ(coinMultiCalls, 1);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 30);
    EXPECT_EQ(nextCalls, 1);
    EXPECT_EQ(ads->shows, 0) << "the fake was not asked";
}

TEST_F(UIClearControllerTest, ButtonsStayLockedWhileTheRewardedAdIsAwaited) {
    Stop(kOnTimes3);
    EXPECT_FALSE(screen->BtnStop()->IsInteractable());
    EXPECT_FALSE(screen->BtnNext()->IsInteractable());
    EXPECT_FALSE(screen->Roulette()->IsSweeping());
    // Clicking a locked button must have no effect, so the next stage cannot start while an ad is
    // pending.
    screen->BtnNext()->Click();
    EXPECT_EQ(nextCalls, 0);
    Runtime::RunSeconds(0.4f);
    EXPECT_EQ(ads->shows, 0) << "the ad comes 0.5 s after the stop";
    // The two runs add up to 0.6 s, so the checks lie on either side of the 0.5 s delay.
    Runtime::RunSeconds(0.2f);
    EXPECT_EQ(ads->shows, 1);
}

TEST_F(UIClearControllerTest, TheBurstHandsOverAfterTheLastCoinLandsAndTheCounterCountsFromTheFirst) {
    screen->BtnNext()->Click();
    // Ten icons: the last waits 0.6 s on its circle and lands 1.15 s after the burst starts; the
    // hand-over follows 0.4 s later.
    Runtime::RunSeconds(1.5f);
    // The hand-over is due at 1.15 + 0.4 = 1.55 s, so the checks at 1.5 s and 1.6 s enclose it.
    EXPECT_EQ(nextCalls, 0);
    EXPECT_TRUE(Active());
    Runtime::RunSeconds(0.1f);
    EXPECT_EQ(nextCalls, 1);
    EXPECT_FALSE(Active());
}

// The rate is rounded to a whole number and one is taken off, because the clear's own coins are
// already credited. Halves go to the even neighbour: 1.5 becomes 2 and pays 10, 2.5 also becomes 2
// and pays 10, and 3.5 becomes 4 and pays 30. A rate of 1.4 rounds to 1 and pays nothing.
TEST(UIClearControllerCoins, EachMultiplierPaysTheClearsCoinsTimesItsRoundedRateLessOne) {
    struct Case {
        float rate;
        int extra;
    };
    const Case cases[] = {{1, 0},  {1.4f, 0},  {1.5f, 10}, {2, 10}, {2.5f, 10},
                          {3, 20}, {3.5f, 30}, {5, 40},    {10, 90}};
    for (const Case& c : cases)
        EXPECT_EQ(UIClearController::RewardCoins(10, c.rate), c.extra) << "rate " << c.rate;
    EXPECT_EQ(UIClearController::RewardCoins(0, 5), 0);
}

// The angle is in radians, the full circle times index over count, starting at 0. Of four slots,
// index 1 lies at a quarter turn and index 3 at three quarters, so the last slot does not fall on
// the first.
TEST(UIClearControllerSlots, FlyCoinAnglesSpreadEvenlyAroundTheCircle) {
    EXPECT_FLOAT_EQ(UIClearController::SlotAngle(0, 4), 0.0f);
    EXPECT_NEAR(UIClearController::SlotAngle(1, 4), 1.5707963f, 1e-5f);
    EXPECT_NEAR(UIClearController::SlotAngle(3, 4), 4.712389f, 1e-5f);
}

} // namespace
