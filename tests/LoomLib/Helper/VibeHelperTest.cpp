/*
 * Checks the vibration helper: which feedback each pattern requests, and how the on/off switch is
 * kept. The helper holds the switch in a single shared instance that reads the stored preference
 * when first used, while SetEnable changes just the instance and Toggle also writes the
 * preference. Tests therefore drop the instance whenever they need the stored value to be read
 * again.
 */
#include "LoomLib/Helper/VibeHelper.h"

#include "Engine/Services/HapticService.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Engine::PlayerPrefs;
using Engine::Services::HapticService;
using LoomLib::Helper::VibeHelper;

namespace {

class VibeHelperTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The prefs are prepared first, so the instance created by the next use reads this test's
        // prefs and not a switch left over from an earlier test.
        VibeHelper::ResetInstanceForTests();
        HapticService::ResetCounts();
    }
    void TearDown() override {
        VibeHelper::ResetInstanceForTests();
        HapticService::ResetCounts();
        PrefsFixture::TearDown();
    }
};

TEST_F(VibeHelperTest, EachPatternRequestsItsFeedbackOnlyWhileOn) {
    using N = HapticService::NotificationType;
    using I = HapticService::ImpactStyle;
    struct Case {
        // The patterns are static functions, so a plain function pointer is enough to call them.
        void (*pattern)();
        std::function<int()> count;
    };
    const std::vector<Case> cases = {
        {&VibeHelper::Heavy, [] { return HapticService::ImpactCount(I::Heavy); }},
        {&VibeHelper::Midium, [] { return HapticService::ImpactCount(I::Medium); }},
        {&VibeHelper::Light, [] { return HapticService::ImpactCount(I::Light); }},
        {&VibeHelper::Success, [] { return HapticService::NotificationCount(N::Success); }},
        {&VibeHelper::Warning, [] { return HapticService::NotificationCount(N::Warning); }},
        {&VibeHelper::Error, [] { return HapticService::NotificationCount(N::Error); }},
        {&VibeHelper::Selection, [] { return HapticService::SelectionCount(); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        HapticService::ResetCounts();
        VibeHelper::SetEnable(true);
        cases[i].pattern();
        EXPECT_EQ(cases[i].count(), 1);
        EXPECT_EQ(HapticService::RequestCount(), 1);
        // With the switch off the same pattern must leave the total at the one request made above.
        VibeHelper::SetEnable(false);
        cases[i].pattern();
        EXPECT_EQ(HapticService::RequestCount(), 1);
    }
}

TEST_F(VibeHelperTest, SwitchIsStoredOnlyByToggleAndReadAtFirstUse) {
    // Nothing is stored yet, so the switch starts on.
    EXPECT_TRUE(VibeHelper::GetEnable());
    std::vector<bool> heard;
    // Notes at each notification whether the key existed at that moment, which shows the order of
    // notifying and storing.
    std::vector<bool> storedWhenHeard;
    auto subscription = VibeHelper::I().ObservableEnable().Subscribe([&](bool v) {
        heard.push_back(v);
        storedWhenHeard.push_back(PlayerPrefs::HasKey("is_vibe"));
    });
    VibeHelper::SetEnable(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("is_vibe"));
    VibeHelper::Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("is_vibe", -1), 1);
    VibeHelper::Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("is_vibe", -1), 0);
    // The first entry is the current value, delivered on subscribing; the others come from
    // SetEnable and the two Toggle calls.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    // The last entry is true because the first Toggle had stored the key by then; the third shows
    // that this Toggle notified before it wrote.
    EXPECT_EQ(storedWhenHeard, (std::vector<bool>{false, false, false, true}))
        << "subscribers hear the change before it is stored";
    subscription.Dispose();

    Restart();
    // Without dropping the instance, GetEnable would answer from memory and the stored 0 would not
    // be tested.
    VibeHelper::ResetInstanceForTests();
    EXPECT_FALSE(VibeHelper::GetEnable());
}

} // namespace
