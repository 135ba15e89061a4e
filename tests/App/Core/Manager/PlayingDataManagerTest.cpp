/*
 * Covers the state of the current play session: stage, retries, look of the level and physics
 * choices, plus the streams that tell the UI about changes. The tests drive the shared manager
 * through its setters and cycling methods, then read plain getters or the values a Recorder has
 * collected. A stream hands over its current value on subscription, so each recorded list begins
 * with the state at that moment. The instance is reset around each test because its state would
 * otherwise carry over.
 */
#include "App/Core/Manager/PlayingDataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using App::Core::Const::kCoinDrawStatus;
using App::Core::Manager::PlayingDataManager;
using namespace App::Game::Const;

namespace {

class PlayingDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlayingDataManager::ResetInstanceForTests(); }
    void TearDown() override { PlayingDataManager::ResetInstanceForTests(); }
    PlayingDataManager& M() { return PlayingDataManager::I(); }

    // Every value a stream delivers, from the subscription on.
    template <class T> struct Recorder {
        std::vector<T> values;
        Engine::Rx::Disposable subscription;
        explicit Recorder(const Engine::Rx::Observable<T>& stream) {
            // The callback holds the address of this recorder, so a recorder must stay where it
            // was built. The destructor ends the subscription before the list goes away, since the
            // manager can outlive the recorder.
            subscription = stream.Subscribe([this](const T& v) { values.push_back(v); });
        }
        ~Recorder() { subscription.Dispose(); }
    };
};

TEST_F(PlayingDataManagerTest, StartsFromTheInitialValues) {
    EXPECT_FALSE(M().IsFirstLaunch());
    EXPECT_EQ(M().StageNo(), 0);
    EXPECT_FALSE(M().IsRetry());
    EXPECT_EQ(M().RetryCount(), 0);
    // Clear mode is on from the start, unlike the other flags checked here.
    EXPECT_TRUE(M().WithClear());
    EXPECT_EQ(M().Location(), kLocationType::Blue);
    EXPECT_EQ(M().PlayerType(), kPlayerType::Boy);
    EXPECT_EQ(M().CupWeightType(), kCupWeightType::Light);
    EXPECT_EQ(M().FrictionType(), kFrictionType::Low);
    EXPECT_FLOAT_EQ(M().PlayerScale(), 1.0f);
    EXPECT_FLOAT_EQ(M().CameraScale(), 1.0f);
    Recorder<kCoinDrawStatus> coin(M().OnChangeCoinDrawStatus());
    Recorder<bool> finger(M().ObservableNeedShowFinger());
    EXPECT_EQ(coin.values, (std::vector<kCoinDrawStatus>{kCoinDrawStatus::None}));
    EXPECT_EQ(finger.values, (std::vector<bool>{false}));
    M().SetIsFirstLaunch(true);
    // Fetching the instance anew shows that the change went to the shared object.
    EXPECT_TRUE(PlayingDataManager::I().IsFirstLaunch());
}

TEST_F(PlayingDataManagerTest, RetryStateBelongsToOneStage) {
    // Retry both sets the flag and counts, so two calls give 2. Only NextStage, PrevStage and
    // CancelRetry are seen to reset them; code that jumps with SetStage has to cancel the retry
    // itself if it wants a fresh start.
    M().SetStage(4);
    M().Retry();
    M().Retry();
    EXPECT_TRUE(M().IsRetry());
    EXPECT_EQ(M().RetryCount(), 2);
    M().SetStage(7);
    M().SetStage_Debug(6);
    EXPECT_EQ(M().StageNo(), 6);
    EXPECT_EQ(M().RetryCount(), 2) << "setting the stage keeps the retry state";

    M().NextStage();
    // Counts on from the 6 set by the debug call, so both setters write the same stage number.
    EXPECT_EQ(M().StageNo(), 7);
    EXPECT_FALSE(M().IsRetry());
    EXPECT_EQ(M().RetryCount(), 0);

    M().Retry();
    M().CancelRetry();
    EXPECT_FALSE(M().IsRetry());
    EXPECT_EQ(M().RetryCount(), 0);
    EXPECT_EQ(M().StageNo(), 7);

    // PrevStage floors at 1 and also resets the retry state.
    for (std::int32_t from : {7, 2, 1, 0, -5, INT32_MIN}) {
        SCOPED_TRACE(from);
        // The list runs from an ordinary stage down to the lowest integer: 7 gives 6, and 2, 1, 0
        // and -5 all give 1. With INT32_MIN, taking one off before comparing would overflow, so
        // the floor has to be applied without that.
        M().SetStage(from);
        M().Retry();
        M().PrevStage();
        EXPECT_EQ(M().StageNo(), from > 2 ? from - 1 : 1);
        EXPECT_FALSE(M().IsRetry());
        EXPECT_EQ(M().RetryCount(), 0);
    }
}

TEST_F(PlayingDataManagerTest, EveryCoinRedrawReachesSubscribers) {
    Recorder<kCoinDrawStatus> coin(M().OnChangeCoinDrawStatus());
    M().RedrawCoinText(false);
    M().RedrawCoinText(false);
    M().RedrawCoinText(true);
    using S = kCoinDrawStatus;
    // Each redraw sends its request and then None. Without the return to None, the second call
    // would set a value equal to the current one, and a stream that reports only changes would
    // drop it.
    EXPECT_EQ(coin.values, (std::vector<S>{S::None, S::UpdateNoAnimation, S::None, S::UpdateNoAnimation,
                                           S::None, S::UpdateWithAnimation, S::None}));
}

TEST_F(PlayingDataManagerTest, CyclesWrapAndRecoverFromUndefinedValues) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    // Four places in a cycle: 3 wraps to 0. Values outside the enum, such as 7, land on 0 and do
    // not keep counting, and INT32_MAX must get there without overflowing.
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}, {7, 0}, {INT32_MAX, 0}}) {
        SCOPED_TRACE(c.from);
        M().SetLocation(static_cast<kLocationType>(c.from));
        M().ChangeLocation();
        EXPECT_EQ(static_cast<std::int32_t>(M().Location()), c.to);
    }
    // Weight and friction both have three steps, 0 to 2, so one table serves the two cycles.
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 2}, {2, 0}, {5, 0}}) {
        SCOPED_TRACE(c.from);
        M().SetCupWeightType(static_cast<kCupWeightType>(c.from));
        M().ChangeCupWeightType();
        EXPECT_EQ(static_cast<std::int32_t>(M().CupWeightType()), c.to);
        M().SetFrictionType(static_cast<kFrictionType>(c.from));
        M().ChangeFrictionType();
        EXPECT_EQ(static_cast<std::int32_t>(M().FrictionType()), c.to);
    }

    Recorder<kPlayerType> player(M().ObservablePlayerType());
    M().ChangePlayerSkin();
    // The player cycle leads from Boy back to Boy, so this call changes nothing and publishes
    // nothing.
    EXPECT_EQ(M().PlayerType(), kPlayerType::Boy);
    // An undefined value is accepted and published as it is; the next change brings it back to
    // Boy.
    M().SetPlayerType(static_cast<kPlayerType>(2));
    M().ChangePlayerSkin();
    EXPECT_EQ(player.values.size(), 3u) << "Boy, the undefined 2, then Boy again";

    Recorder<kLocationType> location(M().ObservableLocation());
    M().SetLocation(kLocationType::Mountain);
    M().ChangeLocation();
    // The step out of Mountain reaches the subscriber too, so cycling publishes in the same way as
    // setting.
    EXPECT_EQ(location.values.back(), kLocationType::Blue);
}

TEST_F(PlayingDataManagerTest, TogglesAndScalesPublishOnlyChanges) {
    Recorder<bool> finger(M().ObservableNeedShowFinger());
    M().ToggleNeedShowFinger();
    M().ToggleNeedShowFinger();
    EXPECT_EQ(finger.values, (std::vector<bool>{false, true, false}));

    M().ToggleClearMode();
    EXPECT_FALSE(M().WithClear());
    M().ToggleClearMode();
    EXPECT_TRUE(M().WithClear());

    Recorder<float> player(M().ObservablePlayerScale());
    Recorder<float> camera(M().ObservableCameraScale());
    Recorder<kCupWeightType> cup(M().ObservableCupWeightType());
    Recorder<kFrictionType> friction(M().ObservableFriction());
    // The scale is already 1.0, so nothing is sent; the only 1.0 in the list comes from
    // subscribing.
    M().SetPlayerScale(1.0f);
    M().SetPlayerScale(1.5f);
    M().SetCameraScale(0.8f);
    // Light is the starting weight and is not sent again. The next call moves on to Middle, which
    // gives the second entry.
    M().SetCupWeightType(kCupWeightType::Light);
    M().ChangeCupWeightType();
    M().SetFrictionType(kFrictionType::High);
    EXPECT_EQ(player.values, (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(camera.values, (std::vector<float>{1.0f, 0.8f}));
    EXPECT_EQ(cup.values, (std::vector<kCupWeightType>{kCupWeightType::Light, kCupWeightType::Middle}));
    EXPECT_EQ(friction.values, (std::vector<kFrictionType>{kFrictionType::Low, kFrictionType::High}));
}

} // namespace
