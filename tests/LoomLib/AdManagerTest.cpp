/*
 * Exercises AdManager against the simulated AdService, with time moved on by running frames. A
 * typical test chooses the service's settings, builds a manager, calls Setup, lets loads finish,
 * then shows an ad and presses its close button. Results are read from the one-shot delegates, the
 * event streams, the service's visibility and load counters, or the log. Settings have to be in
 * place before the load they are meant to affect, and handlers have to be attached before the show
 * call that answers them.
 */
#include "LoomLib/AdManager.h"

#include "Engine/Runtime/Time.h"
#include "Support/AdsFixture.h"
#include "Support/LogCapture.h"

#include <climits>
#include <vector>

namespace {

using namespace Tests;
using LoomLib::AdManager;

class AdManagerTest : public AdsFixture {
protected:
    // Counts and remembers what a one-shot callback received.
    struct Recorder {
        // Keeps every answer in order, so one comparison with a one-element vector checks both the
        // value and that the handler ran exactly once.
        std::vector<bool> calls;
        // The returned handler points at this Recorder, which must stay alive and in place for as
        // long as the delegate may still call it.
        std::function<void(bool)> Handler() {
            return [this](bool flg) { calls.push_back(flg); };
        }
    };

    // The 0.3 s after Setup gives the first loads time to finish. The manager comes back whatever
    // their outcome: under Fill::Never it has no ad to show, which several tests rely on.
    AdManager* ReadyManager(AdManager::AdUnitIds ids = AllIds()) {
        AdManager* ads = MakeAdManager(std::move(ids));
        ads->Setup();
        Run(0.3f);
        return ads;
    }
};

TEST_F(AdManagerTest, PacingFollowsStageNumbers) {
    struct Case {
        // First start stage and interval, then second start stage and interval. From stage s2 on,
        // the second pair takes over and counting starts again at s2.
        int s1, i1, s2, i2;
        // Stage number and whether an interstitial is due. With 2, 2, 999, 2, stage 998 is 996
        // past the first start and divides by 2, so it is due. 999 is due as the second start,
        // 1000 is one past it and isn't, and 1001 is two past it and is.
        std::vector<std::pair<int, bool>> answers;
    } const cases[] = {
        // The config's defaults: every second stage from 2, then the parity changes at 999.
        {2,
         2,
         999,
         2,
         {{0, false},
          {1, false},
          {2, true},
          {3, false},
          {4, true},
          {998, true},
          {999, true},
          {1000, false},
          {1001, true},
          {1003, true}}},
        // No first interval: only the first start stage until the second phase.
        {2,
         0,
         999,
         2,
         {{1, false}, {2, true}, {3, false}, {4, false}, {998, false}, {999, true}, {1001, true}}},
        // -1 counts as 1: every stage from the first start stage on.
        {2,
         -1,
         999,
         2,
         {{1, false}, {2, true}, {3, true}, {4, true}, {998, true}, {999, true}, {1000, false}}},
        // An early second start stage at an odd number flips which stages get one.
        {2, 2, 9, 2, {{8, true}, {9, true}, {10, false}, {11, true}, {13, true}}},
        {2, 2, 10, 2, {{8, true}, {9, false}, {10, true}, {11, false}, {12, true}}},
        // No second interval: only the second start stage itself.
        {2, 2, 10, 0, {{10, true}, {11, false}, {12, false}}},
        // Extreme values neither overflow nor divide by zero.
        {2, INT_MIN, 999, INT_MIN, {{3, false}, {2, true}, {INT_MAX, false}}},
        {INT_MIN, 3, INT_MAX, 2, {{INT_MIN + 3, true}, {INT_MIN + 4, false}, {INT_MAX, true}}},
    };
    // Setup isn't called in this test, so the answers come from the four numbers and the stage
    // alone, not from whether an ad is loaded.
    AdManager* ads = MakeAdManager();
    for (const auto& c : cases) {
        // One manager serves all the cases, so each case sets all four values. One left out would
        // keep the previous case's number.
        ads->SetFirstStartInterstitialStageNo(c.s1);
        ads->SetFirstIntervalInterstitialCount(c.i1);
        ads->SetSecondStartInterstitialStageNo(c.s2);
        ads->SetSecondIntervalInterstitialCount(c.i2);
        for (auto [stage, expected] : c.answers)
            EXPECT_EQ(ads->NeedShowInterstitial(stage), expected)
                << "pacing (" << c.s1 << ", " << c.i1 << ", " << c.s2 << ", " << c.i2 << ") stage " << stage;
    }
}

TEST_F(AdManagerTest, InterstitialShownAndClosedCallsBackOnceWithFalse) {
    AdManager* ads = ReadyManager();
    ASSERT_TRUE(ads->CanShowInterstitial());
    Recorder closed;
    // Attached before the show call, because the delegate is one-shot: it is emptied once it has
    // answered and has to be filled again for each ad.
    ads->delegateDidCloseInterstitial += closed.Handler();
    ads->ShowInterstitial();
    Run(0.05f);
    EXPECT_TRUE(AdService::IsVisible(Format::Interstitial));
    // The close button only comes after its delay.
    EXPECT_FALSE(AdService::PressClose());
    // The press is refused at 0.05 s and accepted at 3.05 s, so the fixture's close delay has to
    // lie between the two.
    Run(3.0f);
    EXPECT_TRUE(AdService::PressClose());
    EXPECT_TRUE(closed.calls.empty())
        << "the callback must come from the frame loop, not from inside the press";
    // The press only registers the close. The frames run here deliver it to the manager, which
    // then calls the handler.
    Run(0.05f);
    EXPECT_EQ(closed.calls, std::vector<bool>{false});
    EXPECT_FALSE(AdService::IsVisible(Format::Interstitial));

    // The manager loads the next one by itself; the old handler is not called for it.
    Run(0.3f);
    ASSERT_TRUE(ads->CanShowInterstitial());
    ads->ShowInterstitial();
    Run(3.1f);
    ASSERT_TRUE(AdService::PressClose());
    Run(0.05f);
    // Still one call after a second full show and close, which proves that the first close removed
    // the handler.
    EXPECT_EQ(closed.calls.size(), 1u);
}

TEST_F(AdManagerTest, InterstitialThatCannotBeShownAnswersTrue) {
    struct Case {
        const char* name;
        AdManager::AdUnitIds ids;
        AdService::Fill fill;
        float displayFailureRate;
        // Without a loaded ad or an id, the manager can refuse inside ShowInterstitial. A display
        // failure comes from the service after the attempt, so its answer needs a frame.
        bool atOnce; // before the next frame
    } const cases[] = {
        {"no ad loaded", AllIds(), AdService::Fill::Never, 0.0f, true},
        {"empty interstitial id",
         {"banner-id", "rect-id", "", "reward-id"},
         AdService::Fill::Always,
         0.0f,
         true},
        {"display failure", AllIds(), AdService::Fill::Flaky, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so each rebuilds the runtime and the services.
        // Otherwise load counts, settings and managers of the previous case would carry over.
        Engine::Runtime::Reset();
        ResetServices();
        AdService::Settings settings;
        settings.loadSeconds = 0.1f;
        settings.fill = c.fill;
        // Under Fill::Flaky a load could fail too. A rate of 0 guarantees a loaded ad, so the
        // failure can only happen at display.
        settings.loadFailureRate = 0.0f;
        settings.displayFailureRate = c.displayFailureRate;
        AdService::SetSettings(settings);
        AdManager* ads = ReadyManager(c.ids);
        // Read before the show, so that a higher count afterwards can only mean a new load
        // following the failed display.
        int loadsBefore = AdService::LoadRequestCount(Format::Interstitial);
        Recorder closed;
        ads->delegateDidCloseInterstitial += closed.Handler();
        ads->ShowInterstitial();
        if (c.atOnce) {
            EXPECT_EQ(closed.calls, std::vector<bool>{true});
        }
        // The same one-element comparison is made again after some frames, to catch a late second
        // answer in the cases that were answered at once.
        Run(0.05f);
        EXPECT_EQ(closed.calls, std::vector<bool>{true});
        EXPECT_FALSE(AdService::IsVisible(Format::Interstitial));
        if (c.ids.interstitial.empty()) {
            EXPECT_FALSE(ads->CanShowInterstitial());
            // The services were reset for this case, so zero covers Setup as well as the show: an
            // empty id is never requested at all.
            EXPECT_EQ(AdService::LoadRequestCount(Format::Interstitial), 0);
        }
        if (c.displayFailureRate > 0.0f) {
            // The ad that failed to display is used up, and the manager asks for a replacement
            // within these 0.05 s without waiting for another call.
            EXPECT_GT(AdService::LoadRequestCount(Format::Interstitial), loadsBefore);
        }
    }
}

TEST_F(AdManagerTest, RewardedPaysOnlyWhenPlayedToTheEnd) {
    struct Case {
        const char* name;
        // Watching time on top of the 0.02 s already run before the close: 1.02 s and 0.02 s are
        // too short to earn the reward, while 5.22 s is enough.
        float watchSeconds;
        bool reward;
    } const cases[] = {
        {"closed early", 1.0f, false}, {"closed at once", 0.0f, false}, {"played out", 5.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Reset();
        ResetServices();
        AdService::Settings settings;
        settings.loadSeconds = 0.1f;
        AdService::SetSettings(settings);
        AdManager* ads = ReadyManager();
        int earned = 0, closedShows = 0;
        ads->ObservableOnEarnRewarded().Subscribe([&](const LoomLib::AdAnalyticsEventArg&) { ++earned; });
        // Unlike the earn stream, this one fires once in each case, paid or not, and names the ad
        // unit id as the placement.
        ads->ObservableOnShowRewarded().Subscribe([&](const LoomLib::AdAnalyticsEventArg& e) {
            ++closedShows;
            EXPECT_EQ(e.Placement(), "reward-id");
        });
        ASSERT_TRUE(ads->CanShowRewarded());
        Recorder reward;
        // The delegate answers after the close in all three cases, with true or false, so a caller
        // waiting for it isn't left hanging when the player leaves early.
        ads->delegateOnReward += reward.Handler();
        ads->ShowRewarded();
        Run(0.02f);
        ASSERT_TRUE(AdService::IsVisible(Format::Rewarded));
        Run(c.watchSeconds);
        ASSERT_TRUE(AdService::PressClose());
        Run(0.05f);
        EXPECT_EQ(reward.calls, std::vector<bool>{c.reward});
        EXPECT_EQ(earned, c.reward ? 1 : 0);
        EXPECT_EQ(closedShows, 1);

        // A later ad, played out, does not reach the earlier handler; the flag was reset.
        Run(0.3f);
        ASSERT_TRUE(ads->CanShowRewarded());
        Recorder next;
        ads->delegateOnReward += next.Handler();
        ads->ShowRewarded();
        // This ad is closed after only 0.5 s, so its handler must hear false. That matters most
        // after the played-out case, where an earned state left over from the first ad would turn
        // the answer into true.
        Run(0.5f);
        ASSERT_TRUE(AdService::PressClose());
        Run(0.05f);
        EXPECT_EQ(reward.calls.size(), 1u);
        EXPECT_EQ(next.calls, std::vector<bool>{false});
    }
}

TEST_F(AdManagerTest, RewardedThatCannotBeShownDropsOrFailsTheCallback) {
    // Not ready: the handler is dropped unheard, and a later ad does not reach it.
    AdService::Settings settings = AdService::GetSettings();
    // With no load ever succeeding, CanShowRewarded stays false and ShowRewarded has nothing to
    // show.
    settings.fill = AdService::Fill::Never;
    AdService::SetSettings(settings);
    AdManager* ads = ReadyManager();
    EXPECT_FALSE(ads->CanShowRewarded());
    Recorder dropped;
    ads->delegateOnReward += dropped.Handler();
    ads->ShowRewarded();
    Run(0.1f);
    EXPECT_TRUE(dropped.calls.empty());
    // ShowRewarded itself empties the delegate when no ad is ready. This differs from the
    // interstitial, whose handler is answered with true in the same situation.
    EXPECT_TRUE(ads->delegateOnReward.Empty());

    // Display failure: the handler hears false.
    settings.fill = AdService::Fill::Flaky;
    settings.loadFailureRate = 0.0f;
    // Loads now succeed and displays always fail, so the ad becomes ready but never appears.
    settings.displayFailureRate = 1.0f;
    AdService::SetSettings(settings);
    Run(2.5f); // the retry after the last failure loads one
    ASSERT_TRUE(ads->CanShowRewarded());
    Recorder failed;
    ads->delegateOnReward += failed.Handler();
    ads->ShowRewarded();
    Run(0.05f);
    EXPECT_EQ(failed.calls, std::vector<bool>{false});
    // Checked again after a later ad has answered, since a handler that was merely postponed would
    // have been called by now.
    EXPECT_TRUE(dropped.calls.empty());
}

TEST_F(AdManagerTest, FailedLoadsBackOffDoublingAndStartOverAfterASuccess) {
    AdService::Settings settings = AdService::GetSettings();
    settings.fill = AdService::Fill::Never;
    // With instant loads, a failure follows its request at once, and the gap between two requests
    // is the waiting time alone.
    settings.loadSeconds = 0.0f;
    AdService::SetSettings(settings);
    // Only the interstitial has an id, so the other formats make no requests and run no retries of
    // their own.
    AdManager* ads = MakeAdManager({"", "", "inter-id", ""});
    std::vector<double> requests;
    int seen = 0;
    // Steps one frame at a time, at 60 frames a second, and notes the clock whenever the load
    // count has grown. Running the whole time in one go would show how many requests were made,
    // but not when.
    auto watch = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Engine::Runtime::RunFrame();
            int count = AdService::LoadRequestCount(Format::Interstitial);
            for (; seen < count; ++seen)
                requests.push_back(Engine::Time::UnscaledTimeAsDouble());
        }
    };
    ads->Setup();
    // Requests fall at about 0, 2, 6 and 14 s. The next wait, doubled to 16 s, ends near 30 s,
    // well outside this window.
    watch(15.0f);
    ASSERT_EQ(requests.size(), 4u) << "the first load and three retries";
    const double expected[] = {2.0, 4.0, 8.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 0.1) << "retry " << i + 1;

    // A success resets the count: the next failure waits 2 s again.
    settings.fill = AdService::Fill::Always;
    AdService::SetSettings(settings);
    // Brings the clock to about 32 s, past the fifth request near 30 s, which is the first one
    // allowed to succeed.
    watch(17.0f);
    ASSERT_TRUE(ads->CanShowInterstitial());
    // Set while the loaded ad is still in hand. That ad can be shown, but the reload after its
    // close will fail.
    settings.fill = AdService::Fill::Never;
    // Lets the close button work right away, so the test needn't sit through the delay.
    settings.interstitialCloseDelay = 0.0f;
    AdService::SetSettings(settings);
    ads->ShowInterstitial();
    watch(0.1f);
    requests.clear();
    // Moves the counter past all earlier requests, so that the list holds only those made after
    // the close.
    seen = AdService::LoadRequestCount(Format::Interstitial);
    ASSERT_TRUE(AdService::PressClose());
    // The reload comes right after the close and its retry 2 s later. A further retry would wait 4
    // s more and falls outside the 3 s.
    watch(3.0f);
    ASSERT_EQ(requests.size(), 2u) << "the reload after the close and one retry";
    EXPECT_NEAR(requests[1] - requests[0], 2.0, 0.1);
}

TEST_F(AdManagerTest, LoadCallbacksWriteTheirLines) {
    // Has to exist before Setup so that it catches the lines of the first loads.
    LogCapture lines(Engine::LogType::Log);
    AdService::Settings settings = AdService::GetSettings();
    settings.fill = AdService::Fill::Never;
    AdService::SetSettings(settings);
    MakeAdManager()->Setup();
    Run(0.3f);
    // Compares whole lines, so the trailing space expected after InterstitialAdReadyEvent below
    // counts as part of the text.
    auto has = [&](const std::string& line) {
        return std::find(lines.Lines().begin(), lines.Lines().end(), line) != lines.Lines().end();
    };
    EXPECT_TRUE(has("MaxSdkCallbacks ==== BannerAdLoadFailedEvent NoFill"));
    EXPECT_TRUE(has("MaxSdkCallbacks ==== RectangleAdLoadFailedEvent NoFill"));
    EXPECT_TRUE(has("MaxSdkCallbacks ==== InterstitialAdLoadFailedEvent NoFill"));
    EXPECT_TRUE(has("MaxSdkCallbacks ==== RewardedVideoAdLoadFailedEvent NoFill"));
    settings.fill = AdService::Fill::Always;
    AdService::SetSettings(settings);
    // Long enough for the first 2 s retry of the interstitial and the rewarded ad. The banner and
    // the rectangle retry later, so no success line is expected from them here.
    Run(2.5f);
    EXPECT_TRUE(has("MaxSdkCallbacks ==== InterstitialAdReadyEvent "));
    EXPECT_TRUE(has("MaxSdkCallbacks ==== RewardedAdLoadedEvent"));
}

TEST_F(AdManagerTest, DevelopmentBuildShowsNoAdsAndRewardsAtOnce) {
    Engine::Application::SetDevelopmentBuild(true);
    AdService::Settings settings = AdService::GetSettings();
    // No ad can load and the rewarded id is empty, so the true answers below can only come from
    // the development build's own path.
    settings.fill = AdService::Fill::Never;
    AdService::SetSettings(settings);
    AdManager* ads = ReadyManager({"banner-id", "rect-id", "inter-id", ""});
    EXPECT_TRUE(ads->CanShowRewarded()) << "even without a rewarded id or a loaded ad";
    Recorder reward, closed;
    ads->delegateOnReward += reward.Handler();
    ads->delegateDidCloseInterstitial += closed.Handler();
    ads->ShowRewarded();
    ads->ShowInterstitial();
    // No frame has run since the show calls, so both handlers must have been called from inside
    // them.
    EXPECT_EQ(reward.calls, std::vector<bool>{true});
    EXPECT_EQ(closed.calls, std::vector<bool>{true});
    // Ads must really be available before the visibility checks. Otherwise the banner and the
    // rectangle would be hidden merely because nothing had loaded.
    settings.fill = AdService::Fill::Always;
    AdService::SetSettings(settings);
    Run(11.0f); // the banners' own retry loads them
    ads->ShowBanner();
    ads->ShowRectangle();
    Run(0.5f);
    EXPECT_FALSE(AdService::IsVisible(Format::Banner));
    EXPECT_FALSE(AdService::IsVisible(Format::Rectangle));
    EXPECT_FALSE(AdService::IsVisible(Format::Rewarded));
}

TEST_F(AdManagerTest, RectangleReplacesTheBannerAndGivesItBack) {
    AdManager* ads = MakeAdManager();
    int shown = 0, hidden = 0;
    // Attached before Setup, which already raises the show event. ReadyManager would return too
    // late to count it.
    ads->delegateOnShowBanner += [&] { ++shown; };
    ads->delegateOnHideBanner += [&] { ++hidden; };
    ads->Setup();
    Run(0.3f);
    // Set-up shows the banner, and hiding the rectangle shows it once more.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(AdService::IsVisible(Format::Banner));
    EXPECT_FALSE(AdService::IsVisible(Format::Rectangle));

    ads->ShowRectangle();
    // Exactly one, so Setup raised no hide event of its own. The banner gives way as part of
    // showing the rectangle.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(AdService::IsVisible(Format::Banner));
    EXPECT_TRUE(AdService::IsVisible(Format::Rectangle));

    ads->HideRectangle();
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(AdService::IsVisible(Format::Banner));
    EXPECT_FALSE(AdService::IsVisible(Format::Rectangle));
}

TEST_F(AdManagerTest, EmptyBannerAndRectangleIdsSwitchThemOff) {
    AdManager* ads = MakeAdManager({"", "", "inter-id", "reward-id"});
    int shown = 0;
    ads->delegateOnShowBanner += [&] { ++shown; };
    ads->Setup();
    // Asks for both outright, to show that an empty id also disables the explicit calls and not
    // just what Setup does.
    ads->ShowBanner();
    ads->ShowRectangle();
    Run(0.3f);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(AdService::LoadRequestCount(Format::Banner), 0);
    EXPECT_EQ(AdService::LoadRequestCount(Format::Rectangle), 0);
    EXPECT_FALSE(AdService::IsVisible(Format::Banner));
}

TEST_F(AdManagerTest, ClicksReachTheStreamsOnceEvenAfterASecondSetup) {
    LogCapture lines(Engine::LogType::Log);
    AdManager* ads = ReadyManager();
    // If a second Setup subscribed to the service again, each click would arrive twice, giving
    // four entries instead of two.
    ads->Setup();
    std::vector<std::string> clicks;
    ads->ObservableOnClickBanner().Subscribe([&](const LoomLib::AdAnalyticsEventArg& e) {
        clicks.push_back(e.Placement() + "@" + e.NetworkName());
    });
    // A tap opens the ad's page; closing it brings the game back.
    ASSERT_TRUE(AdService::PressAd(Format::Banner));
    EXPECT_TRUE(AdService::IsPageOpen());
    EXPECT_FALSE(AdService::PressAd(Format::Banner)) << "the page covers the banner";
    Run(0.05f);
    ASSERT_TRUE(AdService::PressClose());
    Run(0.05f);
    // The rectangle hides the banner, so this second tap lands on the other format and must still
    // arrive on the banner click stream, told apart only by its placement.
    ads->ShowRectangle();
    ASSERT_TRUE(AdService::PressAd(Format::Rectangle));
    Run(0.05f);
    ASSERT_TRUE(AdService::PressClose());
    Run(0.05f);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], "banner-id@Inkguard Test Network");
    EXPECT_EQ(clicks[1], "rect-id@Inkguard Test Network");

    std::vector<std::string> callbacks;
    // Load lines are mixed in with these, so only the click and page lines are kept. Their exact
    // list then proves the order and that none is doubled.
    for (const auto& line : lines.Lines())
        if (line.find("Clicked") != std::string::npos || line.find("Screen") != std::string::npos)
            callbacks.push_back(line);
    EXPECT_EQ(callbacks, (std::vector<std::string>{
                             "MaxSdkCallbacks ==== BannerAdClickedEvent",
                             "MaxSdkCallbacks ==== BannerAdScreenPresentedEvent",
                             "MaxSdkCallbacks ==== BannerAdScreenDismissedEvent",
                             "MaxSdkCallbacks ==== RectangleAdClickedEvent",
                             "MaxSdkCallbacks ==== RectangleAdScreenPresentedEvent",
                             "MaxSdkCallbacks ==== RectangleAdScreenDismissedEvent",
                         }));
}

} // namespace
