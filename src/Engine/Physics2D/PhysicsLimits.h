#pragma once

#include "Engine/Content/ContentLimits.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/PolygonDecomposer.h"

#include <algorithm>
#include <cmath>
#include <span>

// What the 2D physics takes, from code as from content. Box2D works in float metres: far past
// these bounds its contact and time-of-impact solvers lose the precision they rely on and abort.
// A setter given a number outside them (or not finite) refuses it with an error line and changes
// nothing. Sizes and positions multiply and add up through the objects above a collider, so what
// they come to is held to kMaxReach, which content at its own bounds stays within: a collider whose
// shapes would reach further from their body keeps the shapes it had, and a body (or a lone
// collider) moved further from the origin stays where it was.
namespace Engine::PhysicsLimits {

// Metres: sizes, radii, offsets, points and positions handed to a setter.
inline constexpr float kMaxLength = ContentLimits::kMaxLength;
// Metres: a shape's reach from its body and a body's distance from the origin, all scales applied.
inline constexpr float kMaxReach = static_cast<float>(PolygonDecomposer::kMaxCoordinate);
inline constexpr float kMaxSpeed = 1e4f;        // metres per second
inline constexpr float kMaxAngularSpeed = 1e6f; // degrees per second
inline constexpr float kMaxForce = 1e9f;        // newtons, newton-seconds, newton-metres
// Past these a body's mass or inertia overflows a float and its pose turns to NaN.
inline constexpr float kMaxMass = 1e9f;         // kilograms
inline constexpr float kMaxDensity = 1e6f;      // kilograms per square metre
inline constexpr float kMaxGravityScale = 1e4f; // times the world's gravity

inline constexpr ContentRange kMassRange{-kMaxMass, kMaxMass};
inline constexpr ContentRange kDensityRange{-kMaxDensity, kMaxDensity};
inline constexpr ContentRange kGravityScaleRange{-kMaxGravityScale, kMaxGravityScale};

// Finite and no larger than `bound` in magnitude (NaN fails every comparison).
inline bool Within(float value, float bound) {
    return std::fabs(value) <= bound;
}
inline bool Within(Vector2 value, float bound) {
    return Within(value.x, bound) && Within(value.y, bound);
}
inline bool Within(std::span<const Vector2> points, float bound) {
    return std::all_of(points.begin(), points.end(), [bound](Vector2 p) { return Within(p, bound); });
}

} // namespace Engine::PhysicsLimits
