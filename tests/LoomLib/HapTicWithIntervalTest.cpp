/*
 * Checks haptic feedback that repeats at an interval, using quarter-second frames so that the
 * elapsed time can be followed by hand. The running total of requests after each frame shows when
 * the timer fires, and what pausing, the global switch and a restart do to the time collected so
 * far.
 */
#include "LoomLib/HapTicWithInterval.h"

#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/HapticService.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "Support/HapticFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Runtime;
using Engine::Services::HapticService;
using LoomLib::HapTicWithInterval;
using LoomLib::Helper::VibeHelper;
using kType = HapTicWithInterval::kType;

namespace {

class HapTicWithIntervalTest : public Tests::HapticFixture {};

TEST_F(HapTicWithIntervalTest, IntervalRestartsFromZeroAfterEachRequest) {
    Engine::Application::SetTargetFrameRate(4); // 0.25 s frames
    auto* haptic = HapTicWithInterval::Create(kType::Light, 0.6f, _parent->GetTransform(), true);
    EXPECT_EQ(haptic->Name(), "HapTicWithInterval");
    // The timer reads 0.25, 0.5 and 0.75, passes 0.6 on the third frame and drops to zero.
    // Carrying the extra 0.15 over would bring the second request on the fifth frame instead of
    // the sixth.
    EXPECT_EQ(CountsOverFrames(6), (std::vector<int>{0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(HapticService::ImpactCount(HapticService::ImpactStyle::Light), 2);

    // Paused time is kept; a frame with the switch off neither requests nor counts.
    CountsOverFrames(1); // 0.25
    haptic->Pause();
    CountsOverFrames(3);
    VibeHelper::SetEnable(false);
    haptic->Resume();
    CountsOverFrames(3);
    VibeHelper::SetEnable(true);
    EXPECT_EQ(CountsOverFrames(2), (std::vector<int>{2, 3})); // 0.5, 0.75

    CountsOverFrames(2); // 0.25, 0.5
    // Throws away the 0.5 s collected, so three whole frames are needed again.
    haptic->Restart();
    EXPECT_EQ(CountsOverFrames(3), (std::vector<int>{3, 3, 4}));

    haptic->Dispose();
    Runtime::RunFrame();
    EXPECT_TRUE(_parent->Children().empty());
}

TEST_F(HapTicWithIntervalTest, IntervalWithoutAutoPlayWaitsForResume) {
    Engine::Application::SetTargetFrameRate(4);
    VibeHelper::SetEnable(false);
    auto* haptic = HapTicWithInterval::Create(kType::Error, 0.5f, _parent->GetTransform(), false);
    ASSERT_NE(haptic, nullptr) << "made whatever the switch says";
    VibeHelper::SetEnable(true);
    EXPECT_EQ(CountsOverFrames(4), (std::vector<int>{0, 0, 0, 0}));
    // The four frames before this added no time: 0.5 s still takes two frames from here.
    haptic->Resume();
    EXPECT_EQ(CountsOverFrames(2), (std::vector<int>{0, 1}));
}

} // namespace
