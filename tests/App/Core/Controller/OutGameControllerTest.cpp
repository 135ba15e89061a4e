/*
 * Tests which screen the out-game flow opens and how it hands control back. Most tests drive the
 * fixture's controller, out, through its public calls, advance simulated time where an animation
 * has to play, and then read the active flags of the screens and counters fed by the delegates.
 * The roulette rule is also checked on its own as a static function of install time, current time
 * and required days. Tests that loop over flow cases rebuild the fixture by hand, because open
 * screens, stored values and subscribed handlers would otherwise carry over from one case to the
 * next.
 */
#include "App/Core/Controller/OutGameController.h"

#include "App/Core/Controller/UIClearController.h"
#include "App/Core/Controller/UIOfflineModalController.h"
#include "App/Core/Controller/UIResultController.h"
#include "App/Core/Controller/UITitleController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Support/OutGameFixture.h"

#include <gtest/gtest.h>

using App::Core::Controller::OutGameController;
using App::Core::Data::UserDataHelper;
using Engine::DateTime;
using Engine::Runtime;
using Engine::TimeSpan;

namespace {

// The elapsed time counts in whole days, with the fraction dropped, and the roulette is due once
// that count reaches the required number. So 47 hours is 1 day and fails a requirement of 2, while
// exactly 48 hours passes. A requirement of 0 is met at the moment of installation, and an install
// date in the future gives a negative span that cannot meet a requirement of 1.
TEST(OutGameControllerRoulette, WholeDaysSinceInstallationDecide) {
    const DateTime install(2026, 3, 1, 9, 30, 0);
    struct Case {
        const char* name;
        TimeSpan since;
        int required;
        bool roulette;
    };
    const Case cases[] = {
        {"23 hours, 1 day", TimeSpan::FromHours(23), 1, false},
        {"a second short of a day", TimeSpan::FromDays(1) - TimeSpan::FromSeconds(1), 1, false},
        {"exactly 1 day", TimeSpan::FromDays(1), 1, true},
        {"25 hours", TimeSpan::FromHours(25), 1, true},
        {"just installed, 0 days", TimeSpan::Zero(), 0, true},
        {"47 hours, 2 days", TimeSpan::FromHours(47), 2, false},
        {"exactly 2 days", TimeSpan::FromDays(2), 2, true},
        {"install date in the future", -TimeSpan::FromHours(30), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutGameController::ShouldUseRoulette(install, install + c.since, c.required), c.roulette)
            << c.name;
}

class OutGameControllerTest : public Tests::OutGameFixture {
protected:
    bool Active(Engine::Component* c) const { return c->GetSceneObject()->ActiveSelf(); }
};

// These cases leave the days setting as the fixture provides it. A missing install date counts as
// not installed long enough, and a game over gets the plain result however old the install is.
TEST_F(OutGameControllerTest, AClearPicksTheRouletteOnceInstalledLongEnoughAndAGameOverNever) {
    struct Case {
        const char* name;
        TimeSpan installedFor;
        bool hasInstallDate;
        bool clear;
        bool roulette;
    };
    const Case cases[] = {
        {"clear on the first day", TimeSpan::FromHours(23), true, true, false},
        {"clear after two days", TimeSpan::FromDays(2), true, true, true},
        {"clear with no install date", {}, false, true, false},
        {"game over after two days", TimeSpan::FromDays(2), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp and TearDown once per test, not once per loop turn, so each case
        // repeats them here. The TearDown closes the previous setup, and the last setup is closed
        // by the framework after the body ends.
        TearDown();
        SetUp();
        // Dating the install back from the current time keeps the case independent of the day on
        // which the test runs.
        if (c.hasInstallDate) UserDataHelper::SetInstallDate(DateTime::Now() - c.installedFor);
        out->Result({c.clear, c.clear ? 10 : 0});
        // The two checks mirror each other, so a result that opened both screens, or neither,
        // would fail.
        EXPECT_EQ(Active(out->ClearController()), c.roulette);
        EXPECT_EQ(Active(out->ResultController()), !c.roulette);
    }
}

TEST_F(OutGameControllerTest, TheDaysSettingOfZeroShowsTheRouletteAfterEveryClear) {
    // The setting is a callback rather than a number, and it has to be in place before Result,
    // which picks the screen.
    out->SetDaysRequiredToDisplayRoulette([] { return 0; });
    out->Result({true, 10});
    EXPECT_TRUE(Active(out->ClearController()));
}

// With no button pressed, a clear must end in the next slot and a game over in the retry slot,
// each raised once.
TEST_F(OutGameControllerTest, ThePlainResultGoesOnByItselfThroughTheSlots) {
    struct Case {
        bool clear;
        int next;
        int retry;
    };
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.clear ? "clear" : "game over");
        TearDown();
        SetUp();
        int next = 0, retry = 0, shown = 0;
        // The counters belong to this loop turn and the handlers hold references to them, so the
        // handlers are subscribed again on the controller that the SetUp above prepared.
        out->DelegateOnNext += [&] { ++next; };
        out->DelegateOnRetry += [&] { ++retry; };
        out->DelegateOnShownResult += [&] { ++shown; };
        out->Result({c.clear, c.clear ? 10 : 0});
        // The show animation raises its frame event at 0.45 s; the hand-over follows 0.5 s later.
        Runtime::RunSeconds(0.55f);
        EXPECT_EQ(shown, 1);
        // At 0.55 s the frame event at 0.45 s has passed, but the hand-over is due at 0.95 s. The
        // sum catches an early call on either slot.
        EXPECT_EQ(next + retry, 0);
        // This brings the total to 1.05 s, just past the hand-over at 0.95 s.
        Runtime::RunSeconds(0.5f);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(retry, c.retry);
        EXPECT_FALSE(Active(out->ResultController()));
    }
}

TEST_F(OutGameControllerTest, AllHideHidesEveryScreenAndTheRectangle) {
    // Several screens are opened at once so that the hide has something to act on. The clear and
    // result screens are not opened here, so for them the test shows that AllHide leaves them off.
    out->Title();
    out->ShowSkip();
    out->Offline();
    out->ShowLoading();
    out->AllHide();
    EXPECT_FALSE(Active(out->TitleController()));
    EXPECT_FALSE(Active(out->ClearController()));
    EXPECT_FALSE(Active(out->ResultController()));
    EXPECT_FALSE(Active(out->OfflineModal()));
    EXPECT_FALSE(Active(out->BtnSkip()));
    EXPECT_EQ(ads->rectangleHides, 1);
}

TEST_F(OutGameControllerTest, TheSkipButtonShowsOutsideDevelopmentBuildsAndHidesAtTheFirstTouch) {
    out->ShowSkip();
    EXPECT_TRUE(Active(out->BtnSkip()));
    int skips = 0;
    out->DelegateOnSkip += [&] { ++skips; };
    out->BtnSkip()->Click();
    EXPECT_EQ(skips, 1);
    // The click reports the skip, and the hiding is checked after the first touch of play.
    out->TouchStart();
    EXPECT_FALSE(Active(out->BtnSkip()));

    // The flag is changed after the controller exists, so ShowSkip has to look at it when called.
    // The button was hidden just before, which means a wrong ShowSkip would turn it on again and
    // fail the check.
    Engine::Application::SetDevelopmentBuild(true);
    out->ShowSkip();
    EXPECT_FALSE(Active(out->BtnSkip()));
}

TEST_F(OutGameControllerTest, TheTitleReadsLevelAndItsSettingsButtonToggles) {
    // The stage number is set before the title opens, and the label must then show that same
    // number.
    out->SetStageNo(12);
    out->Title();
    auto* title = out->TitleController();
    auto* level = title->GetSceneObject()->FindChild("Level")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(level->GetText(), "LEVEL 12");
    // The children are looked up by name, so renaming them in the title's content breaks this test
    // even if the behaviour stays the same.
    auto* settings = title->GetSceneObject()->FindChild("Settings");
    auto* button = title->GetSceneObject()->FindChild("SettingsButton")->GetComponent<Engine::UI::Button>();
    EXPECT_FALSE(settings->ActiveSelf());
    button->Click();
    EXPECT_TRUE(settings->ActiveSelf());
    button->Click();
    EXPECT_FALSE(settings->ActiveSelf());
    out->Play();
    EXPECT_FALSE(Active(title));
}

TEST_F(OutGameControllerTest, TheOfflineModalsOkClosesItAndReportsOnce) {
    int closes = 0;
    out->DelegateOnCloseOffline += [&] { ++closes; };
    out->Offline();
    auto* ok =
        out->OfflineModal()->GetSceneObject()->FindChild("Card/OkButton")->GetComponent<Engine::UI::Button>();
    ok->Click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Active(out->OfflineModal()));
}

} // namespace
