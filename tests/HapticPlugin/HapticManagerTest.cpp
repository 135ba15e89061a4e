/*
 * Drives HapticManager through its static calls and reads back what arrived from the counters in
 * HapticService. Each kind of request has its own counter beside a running total, so a request
 * that is lost or filed under the wrong kind shows up. Both the counters and the vibrate switch
 * are static state, so the fixture resets them around each test.
 */
#include "HapticPlugin/HapticManager.h"

#include "Engine/Services/HapticService.h"

#include <gtest/gtest.h>

using Engine::Services::HapticService;
using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

namespace {

class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override { HapticService::ResetCounts(); }
    void TearDown() override {
        // The switch outlives a test. Left off by the second test, it would silence whichever test
        // runs next.
        HapticManager::SetIsVibrateOn(true);
        HapticService::ResetCounts();
    }
};

TEST_F(HapticManagerTest, EachRequestReachesTheServiceAsItsOwnKind) {
    EXPECT_TRUE(HapticManager::IsSupport());
    HapticManager::Notification(NotificationFeedback::Success);
    HapticManager::Notification(NotificationFeedback::Warning);
    HapticManager::Notification(NotificationFeedback::Error);
    // Error is sent twice, so its expected count differs from the other two notification kinds and
    // a mix-up between them can't pass.
    HapticManager::Notification(NotificationFeedback::Error);
    HapticManager::Impact(ImpactFeedback::Light);
    HapticManager::Impact(ImpactFeedback::Midium);
    HapticManager::Impact(ImpactFeedback::Heavy);
    HapticManager::Selection();
    HapticManager::TapButton();

    using N = HapticService::NotificationType;
    using I = HapticService::ImpactStyle;
    EXPECT_EQ(HapticService::NotificationCount(N::Success), 1);
    EXPECT_EQ(HapticService::NotificationCount(N::Warning), 1);
    EXPECT_EQ(HapticService::NotificationCount(N::Error), 2);
    EXPECT_EQ(HapticService::ImpactCount(I::Light), 2); // TapButton is a light impact
    EXPECT_EQ(HapticService::ImpactCount(I::Medium), 1);
    EXPECT_EQ(HapticService::ImpactCount(I::Heavy), 1);
    EXPECT_EQ(HapticService::SelectionCount(), 1);
    // Four notifications, four impacts with TapButton's, and one selection make 9.
    EXPECT_EQ(HapticService::RequestCount(), 9);

    // A value from bad data is dropped, not counted somewhere else.
    HapticManager::Impact(static_cast<ImpactFeedback>(7));
    EXPECT_EQ(HapticService::RequestCount(), 9);
}

TEST_F(HapticManagerTest, MasterSwitchOffDropsEverything) {
    HapticManager::SetIsVibrateOn(false);
    HapticManager::Notification(NotificationFeedback::Error);
    HapticManager::Impact(ImpactFeedback::Heavy);
    HapticManager::Selection();
    HapticManager::TapButton();
    EXPECT_EQ(HapticService::RequestCount(), 0);
}

} // namespace
