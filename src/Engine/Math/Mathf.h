/*
 * Stateless float and int helpers for clamping, interpolation, wrapping and angles. The wrapping
 * ones build on each other: PingPong and DeltaAngle both go through Repeat, which ends in Clamp.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace Engine {

// Float helpers in the game's vocabulary.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    // The upper bound is applied last, so `hi` wins when the bounds are reversed.
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static bool Approximately(float a, float b) {
        // The tolerance scales with the larger value; the tiny floor lets two zeros compare equal.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Floor keeps negatives in range: Repeat(-90, 360) is -90 + 360 = 270. Needs a positive
    // length.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        // For t = 5 and length 3: 5 wraps within 6, then 3 - |5 - 3| = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2.
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Shortest signed difference between two angles in degrees.
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, returned as -20; exactly 180 stays
        // positive.
        return d > 180.0f ? d - 360.0f : d;
    }
};

} // namespace Engine
