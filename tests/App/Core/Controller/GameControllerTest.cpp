/*
 * Plays stages through the game's own scenes and checks what surrounds them: titles, results,
 * retries, ads, reviews, the splash and the offline modal. A test boots a stage, drives it with
 * touches or direct calls and runs frames until a condition holds. The fixture follows along by
 * event: whenever the locator reports a game controller, `located` rises, the old statuses are
 * dropped and the new controller's are recorded. A change of stage is therefore seen as a rise of
 * `located`, followed by the stage being shown.
 */
#include "App/Core/Controller/GameController.h"

#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Controller/OutGameController.h"
#include "App/Core/Controller/UIClearController.h"
#include "App/Core/Controller/UIOfflineModalController.h"
#include "App/Core/Controller/UIResultController.h"
#include "App/Core/Controller/UITitleController.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "App/Core/View/LaunchSplashView.h"
#include "BootFixture.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Input.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Rx/CompositeDisposable.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/ReviewService.h"
#include "Engine/UI/Button.h"
#include "LoomLib/AdManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using App::Core::Controller::GameController;
using App::Core::Data::UserDataHelper;
using App::Core::Manager::PlayingDataManager;
using App::Core::Service::GameServiceLocator;
using Status = App::Core::Const::Define::kInGameStatus;
using Engine::Services::AdService;
using Engine::Services::ReviewService;

TEST(GameController, AsksForAReviewAtTheFirstStageAndEveryIntervalAfterIt) {
    // A stage asks when it is `first` or lies whole intervals past it: 80 is 30 + 50, and 130 is
    // 30 + 2 * 50. An interval of 0 leaves only `first` itself, and -10 steps like 10, so 40 asks
    // and 45 does not. The largest int is 2147483646 past stage 1, an even distance, so it asks
    // with an interval of 2.
    struct Case {
        int stage, first, frequency;
        bool expect;
    } const cases[] = {
        {29, 30, 50, false}, {30, 30, 50, true},   {31, 30, 50, false}, {80, 30, 50, true},
        {130, 30, 50, true}, {79, 30, 50, false},  {30, 30, 0, true},   {80, 30, 0, false},
        {40, 30, -10, true}, {45, 30, -10, false}, {1, 1, 1, true},     {2147483647, 1, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameController::IsReviewStage(c.stage, c.first, c.frequency), c.expect)
            << "stage " << c.stage << ", first " << c.first << ", every " << c.frequency;
}

// The whole game from the boot scene, offline, with quick test ads; the player's hands are taps,
// the buttons' clicks and the test ads' close button.
class GameFlow : public Tests::BootFixture {
protected:
    void SetUp() override {
        // The base class comes first, since it starts the ads and managers afresh; the settings
        // below would otherwise be set too early.
        BootFixture::SetUp();
        AdService::Settings settings;
        settings.loadSeconds = 0.05f;
        settings.interstitialCloseDelay = 0.5f;
        settings.rewardedSeconds = 0.5f;
        AdService::SetSettings(settings);
        ReviewService::Reset();
        // Subscribed before any scene loads, so the boot's own controller is counted and `located`
        // is 1 once the first stage is up.
        _locatedToken = GameServiceLocator::OnLocatedGameController() += [this] { OnLocated(); };
    }
    void TearDown() override {
        // The handler and the status subscriptions refer to this fixture, so they go before the
        // base class resets the runtime and the managers.
        GameServiceLocator::OnLocatedGameController() -= _locatedToken;
        _subscriptions.Dispose();
        ReviewService::Reset();
        BootFixture::TearDown();
    }

    // Starts the game for a player whose last clear is the stage before `stage` and runs until
    // that stage waits for the first touch.
    void BootAt(int stage) {
        // The stored progress picks the stage: a clear of 29 boots stage 30. For stage 1 nothing
        // is written, so the game starts as on a first launch.
        if (stage > 1) {
            UserDataHelper::SetIsFirstLaunch(false);
            UserDataHelper::StageClear(stage - 1);
        }
        Engine::SceneManager::LoadSceneAsync("Root");
        // The ASSERT macros need a void function, and a failure here leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(RunUntilShown()) << "stuck in " << ActiveSceneName();
        ASSERT_EQ(PlayingDataManager::I().StageNo(), stage);
    }

    // Looked up anew at each call, as the object changes with the scenes; it can be null between
    // them, which is why RunUntilShown tests it first.
    static GameController* Game() { return Engine::ObjectQuery::FindObjectOfType<GameController>(); }
    static App::Core::Controller::OutGameController* Out() {
        return Engine::ObjectQuery::FindObjectOfType<App::Core::Controller::OutGameController>();
    }

    bool RunUntilShown() {
        return RunUntil([] { return Game() && Game()->IsStageShown(); });
    }
    // Runs `seconds` of game time.
    void Wait(double seconds) {
        // `end` is in game time, while the 30 seconds given to RunUntil are a cap in real time.
        // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one
        // frame more.
        const double end = Engine::Time::UnscaledTimeAsDouble() + seconds;
        RunUntil([end] { return Engine::Time::UnscaledTimeAsDouble() >= end - 1e-9; }, 30.0);
    }
    bool RunUntilStatus(Status status) {
        // Only the newest status is compared, and only between frames, so a status that is
        // replaced within one frame goes unseen here, though it stays in `_statuses`.
        return RunUntil([this, status] { return !_statuses.empty() && _statuses.back() == status; }, 10.0);
    }

    // A touch on the drawing surface, in design pixels: play starts, and no line comes of it.
    void Tap(float x = 375.0f, float y = 900.0f) {
        // Design pixels to screen pixels: on a screen twice the default width, x 375 becomes 750.
        // The width's scale serves for y too.
        const float scale = static_cast<float>(Engine::Screen::Width()) / Engine::Screen::DefaultWidth;
        Engine::Input::PlayScript(Engine::Input::StrokeScript({{x * scale, y * scale}}, 0.0f));
    }
    // The stage is cleared the quickest way a player can: play starts, and the in-game controller
    // runs its clear as after a paid skip (without the ad).
    void ClearStage() {
        Tap();
        // Skip is called on a stage in play, so the touch has to have taken effect first.
        ASSERT_TRUE(RunUntilStatus(Status::Playing));
        GameServiceLocator::GetGameController()->Skip();
        ASSERT_TRUE(RunUntilStatus(Status::Clear));
    }
    // A stroke far from the action: the clear check finds the Boy still in danger.
    void LoseStage() {
        const float scale = static_cast<float>(Engine::Screen::Width()) / Engine::Screen::DefaultWidth;
        std::vector<Engine::Vector2> stroke;
        // Five points from x 60 to x 160 in steps of 25, all at the same height.
        for (int i = 0; i < 5; ++i)
            stroke.push_back({(60.0f + 25.0f * static_cast<float>(i)) * scale, 1315.0f * scale});
        Engine::Input::PlayScript(Engine::Input::StrokeScript(stroke, 0.0f));
        ASSERT_TRUE(RunUntilStatus(Status::GameOver));
    }
    // Waits for the result screen; the clear screen with the roulette waits for "next", which is
    // pressed once it has come in. The plain result screen moves on by itself.
    void PressNextOnTheClearScreen() {
        // Which of the two screens comes depends on the stage, so the wait ends with either, and
        // the check after it tells them apart.
        auto* clear = Out()->ClearController();
        ASSERT_TRUE(RunUntil([clear] {
            return clear->GetSceneObject()->ActiveSelf() ||
                   Out()->ResultController()->GetSceneObject()->ActiveSelf();
        }));
        if (!clear->GetSceneObject()->ActiveSelf()) return;
        Wait(1.2);
        clear->OnClickNext();
    }
    // Closes the interstitial once its close button is there; false when none is up.
    bool CloseInterstitial() {
        if (!AdService::IsVisible(AdService::Format::Interstitial)) return false;
        // The press is tried once per frame until it is accepted; with the settings above the
        // button takes half a second to appear.
        return RunUntil([] { return AdService::PressClose(); });
    }

    void OnLocated() {
        ++located;
        // Statuses and subscriptions of the previous controller go first, so that back() and the
        // recorded list speak only of the stage now located.
        _statuses.clear();
        _subscriptions.Clear();
        if (auto game = GameServiceLocator::GetGameController())
            game->ObservableStatus()
                .Subscribe([this](const Status& s) { _statuses.push_back(s); })
                .AddTo(_subscriptions);
    }

    // Counts reported controllers since SetUp and is never set back: 1 after the boot, 2 after the
    // first retry or next stage.
    int located = 0;
    std::vector<Status> _statuses;

private:
    Engine::Rx::CompositeDisposable _subscriptions;
    // Names the handler added in SetUp, so that TearDown can remove exactly that one.
    std::uint64_t _locatedToken = 0;
};

TEST_F(GameFlow, TheBootRevealsTheFirstStagesTitleOnceTheSplashIsGone) {
    BootAt(1);
    EXPECT_EQ(Engine::ObjectQuery::FindObjectOfType<App::Core::View::LaunchSplashView>(), nullptr);
    // The whole list is compared, so a second status before the first touch would fail too.
    EXPECT_EQ(_statuses, std::vector<Status>{Status::Title});
    auto* title = Out()->TitleController();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->GetSceneObject()->ActiveSelf());
    // Play hides the title and starts the stage.
    Tap();
    ASSERT_TRUE(RunUntilStatus(Status::Playing));
    EXPECT_FALSE(title->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(UserDataHelper::IsFirstPlay(1));
}

TEST_F(GameFlow, AStageThatCannotBeBuiltIsPassedOver) {
    // Written before the scene loads, because the game reads its stage list during the boot.
    Replace("stage.json", R"({"StageList": [
        {"GameType": "InGame", "StageFrameNo": 9999, "PlayerType": 0, "LocationType": 0},
        {"GameType": "InGame", "StageFrameNo": 2, "PlayerType": 0, "LocationType": 0}]})");
    Engine::SceneManager::LoadSceneAsync("Root");
    ASSERT_TRUE(RunUntilShown());
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 2);
    // Both stages were located, but only the second was shown. The last clear stays at 0, so
    // passing over a stage does not count as clearing it.
    EXPECT_EQ(located, 2);
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 0);
}

TEST_F(GameFlow, OnlyTheFirstStageDismissesTheSplash) {
    BootAt(1);
    // A splash that turns up later is left for whoever showed it.
    ClearStage();
    auto* late = Engine::Instantiate(Engine::Resources::LoadTemplate("UI/LaunchSplash"));
    ASSERT_NE(late, nullptr);
    // By the time the second stage is shown, a splash would have been dismissed if every stage did
    // so; this one must still exist and be at rest.
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    auto* splash = Engine::ObjectQuery::FindObjectOfType<App::Core::View::LaunchSplashView>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->IsDismissing());
}

TEST_F(GameFlow, AClearIsRecordedAndTheResultLeadsToTheNextStage) {
    BootAt(1);
    ClearStage();
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 1);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 10);
    // The clear is already recorded while the result screen is still to come; this flag covers the
    // time between.
    EXPECT_TRUE(Game()->IsShowingResultSoon());
    ASSERT_TRUE(RunUntil([] { return Out()->ResultController()->GetSceneObject()->ActiveSelf(); }));
    // No input needed: the plain result moves on by itself, and stage 1 asks for no interstitial.
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 2);
    EXPECT_FALSE(AdService::IsVisible(AdService::Format::Interstitial));
}

TEST_F(GameFlow, AGameOverRetriesTheSameStage) {
    BootAt(3);
    LoseStage();
    // BootAt recorded stage 2 as cleared, so a 2 here and no coins show that the lost stage 3 left
    // nothing behind.
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 2);
    EXPECT_EQ(UserDataHelper::GetHasCoin(), 0);
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 3);
    EXPECT_TRUE(PlayingDataManager::I().IsRetry());
    EXPECT_EQ(PlayingDataManager::I().RetryCount(), 1);
}

TEST_F(GameFlow, TheSkipButtonReplacesTheBannerAfterEnoughRetries) {
    BootAt(2);
    auto* skip = Out()->BtnSkip();
    ASSERT_NE(skip, nullptr);
    // Passes 0 to 2 expect the banner and no skip button, passes 3 and 4 the reverse, so the
    // change is seen to last beyond the threshold.
    for (int retries = 0; retries <= 4; ++retries) {
        SCOPED_TRACE("retries " + std::to_string(retries));
        ASSERT_EQ(PlayingDataManager::I().RetryCount(), retries);
        // The default threshold is 3.
        const bool skipShown = retries >= 3;
        // A banner shows once its creative has loaded.
        if (!skipShown) RunUntil([] { return AdService::IsVisible(AdService::Format::Banner); });
        EXPECT_EQ(AdService::IsVisible(AdService::Format::Banner), !skipShown);
        EXPECT_EQ(skip->GetSceneObject()->ActiveSelf(), skipShown);
        // Taken before the retry: the old stage still counts as shown right after the call, and
        // only the rise of `located` tells the new one from it.
        const int before = located;
        Game()->Retry();
        ASSERT_TRUE(
            RunUntil([this, before] { return located == before + 1 && Game()->IsStageShown(); }, 10.0));
    }
}

TEST_F(GameFlow, TheRetryButtonDuringPlayRestartsTheStage) {
    BootAt(4);
    Tap();
    ASSERT_TRUE(RunUntilStatus(Status::Playing));
    Engine::UI::Button* retry = nullptr;
    // Chosen by name among the buttons active in the whole hierarchy, so one under a hidden parent
    // is not pressed.
    for (auto* button : Engine::ObjectQuery::FindObjectsOfType<Engine::UI::Button>())
        if (button->GetSceneObject()->Name() == "RetryButton" &&
            button->GetSceneObject()->ActiveInHierarchy())
            retry = button;
    ASSERT_NE(retry, nullptr);
    retry->Click();
    // Read without running a frame, so the click itself has to set the status.
    EXPECT_EQ(_statuses.back(), Status::Retry);
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 4);
    EXPECT_EQ(PlayingDataManager::I().RetryCount(), 1);
}

TEST_F(GameFlow, ATouchOnAButtonKeepsTheSkipButton) {
    BootAt(2);
    // Three retries reach the threshold at which the skip button is offered.
    for (int i = 0; i < 3; ++i) {
        const int before = located;
        Game()->Retry();
        ASSERT_TRUE(
            RunUntil([this, before] { return located == before + 1 && Game()->IsStageShown(); }, 10.0));
    }
    auto* skip = Out()->BtnSkip();
    ASSERT_TRUE(skip->GetSceneObject()->ActiveSelf());
    // The settings button of the title strip, top left.
    Tap(84.0f, 1239.0f);
    // Gives the touch time to be played. A touch that started the stage would have hidden the skip
    // button and moved the status on from Title.
    Wait(0.2);
    EXPECT_TRUE(skip->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(_statuses.back(), Status::Title);
    // The same kind of touch on the free drawing surface does start play, which shows that the
    // button's place made the difference.
    Tap();
    ASSERT_TRUE(RunUntilStatus(Status::Playing));
    EXPECT_FALSE(skip->GetSceneObject()->ActiveSelf());
}

// The pacing asks for an interstitial after stages 2, 4, 6 …: the stage just finished counts, and
// a stage whose rewarded ad paid is followed by none.
TEST_F(GameFlow, InterstitialsFollowTheFinishedStageUnlessARewardPaid) {
    enum class Way { Played, SkippedWithAd, RouletteWithAd };
    struct Case {
        const char* name;
        int stage;
        Way way;
        bool expectInterstitial;
    } const cases[] = {
        {"after stage 2", 2, Way::Played, true},
        {"after stage 3", 3, Way::Played, false},
        {"after stage 2 skipped with a rewarded ad", 2, Way::SkippedWithAd, false},
        {"after stage 2 and the roulette's rewarded ad", 2, Way::RouletteWithAd, false},
    };
    // Every case boots the whole game, so the end of the loop body has to bring back the state
    // that SetUp leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootAt(c.stage);
        if (c.way == Way::SkippedWithAd) {
            // Retries until the skip button is offered, then the paid skip clears the stage.
            for (int i = 0; i < 3; ++i) {
                const int before = located;
                Game()->Retry();
                ASSERT_TRUE(RunUntil(
                    [this, before] { return located == before + 1 && Game()->IsStageShown(); }, 10.0));
            }
            // The ad loads in the background, and the click below expects it to be on screen at
            // once.
            ASSERT_TRUE(RunUntil([] { return LoomLib::AdManager::I().CanShowRewarded(); }));
            Out()->BtnSkip()->Click();
            ASSERT_TRUE(AdService::IsVisible(AdService::Format::Rewarded));
            // Watched to the end, then closed.
            ASSERT_TRUE(RunUntil([] { return AdService::FullscreenSecondsLeft() <= 0.0f; }));
            // One more frame after the countdown has run out, since the close press below is
            // asserted at its first try and not repeated.
            Engine::Runtime::RunFrame();
            ASSERT_TRUE(AdService::PressClose());
            ASSERT_TRUE(RunUntilStatus(Status::Clear));
            EXPECT_TRUE(Game()->IsWatchReward());
            EXPECT_FALSE(Out()->BtnSkip()->GetSceneObject()->ActiveSelf());
            PressNextOnTheClearScreen();
        } else if (c.way == Way::RouletteWithAd) {
            ClearStage();
            auto* clear = Out()->ClearController();
            ASSERT_TRUE(RunUntil([clear] { return clear->GetSceneObject()->ActiveSelf(); }));
            Wait(1.2);
            ASSERT_TRUE(LoomLib::AdManager::I().CanShowRewarded());
            clear->OnClickStopRoulette();
            ASSERT_TRUE(RunUntil([] { return AdService::IsVisible(AdService::Format::Rewarded); }));
            ASSERT_TRUE(RunUntil([] { return AdService::FullscreenSecondsLeft() <= 0.0f; }));
            Engine::Runtime::RunFrame();
            ASSERT_TRUE(AdService::PressClose());
            // The reward comes some frames after the ad is closed, so it is waited for before the
            // coins are compared.
            ASSERT_TRUE(RunUntil([this] { return Game()->IsWatchReward(); }));
            // The clear's 10 and the multiplied reward.
            EXPECT_GT(UserDataHelper::GetHasCoin(), 10);
        } else {
            ClearStage();
            PressNextOnTheClearScreen();
        }
        // Read after the case's own retries and before the next stage is located. `located` also
        // runs on from case to case, so only its rise means something.
        const int before = located;
        // Ends at whichever comes first, the interstitial or the next stage, so cases without an
        // ad need not wait for a timeout.
        ASSERT_TRUE(RunUntil(
            [&] {
                return AdService::IsVisible(AdService::Format::Interstitial) ||
                       (located > before && Game()->IsStageShown());
            },
            15.0));
        EXPECT_EQ(AdService::IsVisible(AdService::Format::Interstitial), c.expectInterstitial);
        if (c.expectInterstitial) {
            // The next stage waits for the interstitial to close.
            Wait(1.0);
            // A full second of game time has passed and no new controller was located, so the ad
            // does hold the next stage back.
            EXPECT_EQ(located, before);
            ASSERT_TRUE(CloseInterstitial());
        }
        ASSERT_TRUE(RunUntil([&] { return located > before && Game()->IsStageShown(); }, 10.0));
        EXPECT_EQ(PlayingDataManager::I().StageNo(), c.stage + 1);
        EXPECT_FALSE(PlayingDataManager::I().IsRetry());

        // The runtime goes first, while the managers its objects use still exist. Resetting the
        // ads and the managers also calls for the short ad times and the refusing server address
        // to be set again, as the next case boots without SetUp.
        Engine::Runtime::Reset();
        ResetManagers();
        Engine::PlayerPrefs::DeleteAll();
        AdService::Reset();
        LoomLib::AdManager::ResetInstanceForTests();
        AdService::SetSettings([] {
            AdService::Settings s;
            s.loadSeconds = 0.05f;
            s.interstitialCloseDelay = 0.5f;
            s.rewardedSeconds = 0.5f;
            return s;
        }());
        UseServer(RefusingBaseUrl());
    }
}

TEST_F(GameFlow, AReviewIsAskedAfterClearingStage30AndNeverAfterAGameOver) {
    BootAt(30);
    LoseStage();
    // Waits past the moment at which a result would be shown, so a late request would be caught as
    // well.
    Wait(Game()->DelayDurationShowResult() + 0.5);
    EXPECT_FALSE(ReviewService::IsShowing());
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    // The game over led back to stage 30, so the same stage is now cleared and only the outcome
    // differs.
    ClearStage();
    Wait(Game()->DelayDurationShowResult() + 0.2);
    // The request is up 0.2 seconds after the result delay; answering it takes it off the screen
    // before the test ends.
    EXPECT_TRUE(ReviewService::IsShowing());
    EXPECT_TRUE(ReviewService::Press(ReviewService::Answer::Later));
}

TEST_F(GameFlow, DebugRetryDropsThePendingResult) {
    BootAt(1);
    ClearStage();
    ASSERT_TRUE(Game()->IsShowingResultSoon());
    // Called between the clear and its result screen, while the result is still pending.
    Game()->Retry_Debug();
    EXPECT_FALSE(Game()->IsShowingResultSoon());
    // Runs a second past the delay, so a result that was still scheduled would have opened one of
    // the two screens.
    Wait(Game()->DelayDurationShowResult() + 1.0);
    EXPECT_FALSE(Out()->ResultController()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Out()->ClearController()->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    // The same stage again, not as a retry, and the clear stays recorded.
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 1);
    EXPECT_FALSE(PlayingDataManager::I().IsRetry());
    EXPECT_EQ(UserDataHelper::GetLastClearStageNo(), 1);
}

TEST_F(GameFlow, TheOfflineModalComesBackWhileTheNetworkStaysAway) {
    BootAt(1);
    auto* modal = Out()->OfflineModal();
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(modal->GetSceneObject()->ActiveSelf());
    // Cut after the boot, so the modal starts hidden and the retry is the first stage start
    // without a network.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    Game()->Retry();
    ASSERT_TRUE(RunUntil([this] { return located == 2 && Game()->IsStageShown(); }, 10.0));
    EXPECT_TRUE(modal->GetSceneObject()->ActiveSelf());
    modal->OnClickOk();
    EXPECT_FALSE(modal->GetSceneObject()->ActiveSelf());
    // OK hides the modal at once, and with the network still away it has to be back within 0.6
    // seconds.
    Wait(0.6);
    EXPECT_TRUE(modal->GetSceneObject()->ActiveSelf());
    // The game goes on under it.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    modal->OnClickOk();
    // Longer than the 0.6 seconds in which it came back before, so staying hidden now is due to
    // the network's return.
    Wait(1.0);
    EXPECT_FALSE(modal->GetSceneObject()->ActiveSelf());
}

} // namespace
