/*
 * Pins down EaseFunctions::Evaluate from two sides: the behaviour at and beyond both ends, shared
 * by the eases from Linear to OutExpo, and single points inside chosen curves compared with fixed
 * figures. Evaluate is called as a plain function of ease and time, so no fixture or order of
 * tests is needed.
 */
#include "Engine/Tween/EaseFunctions.h"

#include <gtest/gtest.h>

using namespace Engine::Tween;

TEST(EaseFunctions, EveryCurveRunsFromZeroToOne) {
    // The loop goes by enum value, so it relies on contiguous enumerators between Linear and
    // OutExpo; an ease added after OutExpo would not be visited.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutExpo); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(ease, 1.5f), 1.0f) << e;
        // Continuous near the ends (no jump at 0 or 1).
        EXPECT_NEAR(EaseFunctions::Evaluate(ease, 1e-4f), 0.0f, 0.01f) << e;
        EXPECT_NEAR(EaseFunctions::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.01f) << e;
    }
}

TEST(EaseFunctions, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // An out curve mirrors its in curve: at 0.5 InBack gives -0.0876975 and OutBack 1 + 0.0876975.
    // Results outside 0 to 1 are therefore right between the ends, and only the time may be
    // clamped, not the result.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},     {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}
