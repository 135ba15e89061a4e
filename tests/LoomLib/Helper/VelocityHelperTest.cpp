#include "LoomLib/Helper/VelocityHelper.h"

#include "Engine/Physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Vector3;
using LoomLib::Helper::VelocityHelper;

TEST(VelocityHelper, LaunchVelocities) {
    ASSERT_FLOAT_EQ(Engine::Physics::Gravity().y, -9.81f);
    struct Case {
        bool withTime;
        float arg;
        Vector3 delta;
        Vector3 expected;
    };
    const Case cases[] = {
        {true, 1.0f, {2, 0, 0}, {2, 4.905f, 0}},
        {true, 2.0f, {4, 2, -6}, {2, 1 + 9.81f, -3}},
        {false, 45.0f, {10, 0, 0}, {7.0036f, 7.0036f, 0}},
        // Along z the same shot, and fired down-range to the left.
        {false, 45.0f, {0, 0, 10}, {0, 7.0036f, 7.0036f}},
        {false, 45.0f, {-10, 0, 0}, {-7.0036f, 7.0036f, 0}},
    };
    for (const auto& c : cases) {
        Vector3 v = c.withTime ? VelocityHelper::CalcInitialVelocityWithTime(c.arg, c.delta)
                               : VelocityHelper::CalcInitialVelocity(c.arg, c.delta);
        EXPECT_NEAR(v.x, c.expected.x, 2e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 2e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 2e-3f);
    }
}

TEST(VelocityHelper, TheShotLandsWhereItWasAimed) {
    // Flying the returned velocity under gravity for the time the formula implies lands on the target.
    Vector3 d{6, 1.5f, 0};
    Vector3 v = VelocityHelper::CalcInitialVelocity(50, d);
    float t = d.x / v.x;
    float y = v.y * t + 0.5f * -9.81f * t * t;
    EXPECT_NEAR(y, d.y, 1e-3f);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, 50.0f, 1e-2f);
}

} // namespace
