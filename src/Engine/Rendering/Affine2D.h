#pragma once

#include "Engine/Math/Vector2.h"

#include <cmath>

namespace Engine::Rendering {

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty). Composition reads right to left:
// (A * B).Apply(p) == A.Apply(B.Apply(p)).
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Turns +x towards +y (clockwise on a y-down screen).
    static Affine2D Rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Scale, then rotate, then translate.
    static Affine2D TRS(Vector2 translation, float radians, Vector2 scale) {
        return Translation(translation) * Rotation(radians) * Scale(scale);
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr float Determinant() const { return a * d - b * c; }
    // The largest stretch the map applies to any direction; curves are flattened finely enough
    // for it.
    float MaxScale() const {
        float p = a * a + b * b, q = c * c + d * d, r = a * c + b * d;
        float mean = 0.5f * (p + q), diff = 0.5f * (p - q);
        return std::sqrt(mean + std::sqrt(diff * diff + r * r));
    }

    constexpr bool operator==(const Affine2D&) const = default;
};

} // namespace Engine::Rendering
