/*
 * Turns linear progress from 0 to 1 into eased progress, one formula per curve. The ends are
 * pinned to exactly 0 and 1, but in between the back and elastic curves go outside that range.
 */
#include "Engine/Tween/EaseFunctions.h"

#include "Engine/Math/Mathf.h"

#include <cmath>

namespace Engine::Tween {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1. At t = 2/2.75 the second one has a shifted t of 0.5/2.75, which
// gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float EaseFunctions::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    // Some formulas do not land on 1 by themselves: OutExpo would stop at 1 - 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;
    // Runs from -1 to 0, so the curves built on it settle at the end.
    const float u = t - 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return u * u * u + 1.0f;
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f + 4.0f * u * u * u;
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    case Ease::InOutBack: {
        const float s = 2.0f * t;
        if (s < 1.0f) return 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut);
        // The second half also runs from -1 to 0; both halves give 0.5 where they meet.
        const float r = s - 2.0f;
        return 0.5f * (r * r * ((kBackInOut + 1.0f) * r + kBackInOut) + 2.0f);
    }
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InSine:
        return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(Mathf::PI * t));
    case Ease::OutElastic: {
        constexpr float c = 2.0f * Mathf::PI / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace Engine::Tween
