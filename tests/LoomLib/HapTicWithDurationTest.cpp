/*
 * Checks timed haptic feedback by counting the requests that reach HapticService while frames are
 * run one by one. One test follows a single effect from creation to its own removal; the other
 * keeps one long effect alive, changes its type and watches which counter moves. Effects hang
 * under _parent, so the parent's child list shows whether one still exists.
 */
#include "LoomLib/HapTicWithDuration.h"

#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/HapticService.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "Support/HapticFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using Engine::Runtime;
using Engine::Services::HapticService;
using LoomLib::HapTicWithDuration;
using LoomLib::Helper::VibeHelper;
using kType = HapTicWithDuration::kType;

namespace {

class HapTicWithDurationTest : public Tests::HapticFixture {};

TEST_F(HapTicWithDurationTest, DurationRequestsEveryFrameUntilItHasPassed) {
    Engine::Application::SetTargetFrameRate(50); // 0.02 s frames
    auto* haptic = HapTicWithDuration::Create(kType::Heavy, 0.05f, _parent->GetTransform());
    ASSERT_NE(haptic, nullptr);
    EXPECT_EQ(haptic->Name(), "HapTicWithDuration");
    EXPECT_EQ(haptic->GetSceneObject()->Parent(), _parent);

    // Switching off after creation does not stop it.
    VibeHelper::SetEnable(false);
    // The entries are running totals after each frame. Elapsed times of 0.02 s and 0.04 s lie
    // within 0.05 s and bring a request; the third frame reaches 0.06 s and brings none.
    EXPECT_EQ(CountsOverFrames(4), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(HapticService::ImpactCount(HapticService::ImpactStyle::Heavy), 2);
    EXPECT_TRUE(_parent->Children().empty()) << "removed itself in the third frame";

    // The switch is still off from above, so no effect is made and the parent gains no child.
    EXPECT_EQ(HapTicWithDuration::Create(kType::Heavy, 1.0f, _parent->GetTransform()), nullptr);
    EXPECT_TRUE(_parent->Children().empty());
}

TEST_F(HapTicWithDurationTest, TypeSelectsTheFeedback) {
    using N = HapticService::NotificationType;
    using I = HapticService::ImpactStyle;
    // Ten seconds outlast the few frames run below, so one effect serves all the cases.
    auto* haptic = HapTicWithDuration::Create(kType::Selection, 10.0f, _parent->GetTransform());
    const std::vector<std::pair<kType, std::function<int()>>> cases = {
        {kType::Success, [] { return HapticService::NotificationCount(N::Success); }},
        {kType::Warning, [] { return HapticService::NotificationCount(N::Warning); }},
        {kType::Error, [] { return HapticService::NotificationCount(N::Error); }},
        {kType::Light, [] { return HapticService::ImpactCount(I::Light); }},
        {kType::Medium, [] { return HapticService::ImpactCount(I::Medium); }},
        {kType::Heavy, [] { return HapticService::ImpactCount(I::Heavy); }},
        {kType::Selection, [] { return HapticService::SelectionCount(); }},
    };
    for (const auto& [type, count] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        HapticService::ResetCounts();
        haptic->SetType(type);
        haptic->SetType(static_cast<kType>(7)); // undeclared: keeps the feedback
        Runtime::RunFrame();
        EXPECT_EQ(count(), 1);
        // A total of one shows that no other kind of feedback was requested along with the
        // expected one.
        EXPECT_EQ(HapticService::RequestCount(), 1);
    }
}

} // namespace
