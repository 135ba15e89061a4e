/*
 * Builds rotations from angles, blends and measures them, and turns them back into degrees. Euler
 * and EulerAngles share one axis order, so a change to either needs the matching change in the
 * other. Angles are halved on the way in, because a quaternion holds the sine and cosine of half
 * the turn.
 */
#include "Engine/Math/Quaternion.h"

#include "Engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // For nearly equal rotations sin(om) nears zero and the division below would blow up; linear
    // weights are close enough, and the final Normalized() restores the length.
    if (cosom > 0.9995f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        float om = std::acos(cosom);
        float so = std::sin(om);
        k0 = std::sin((1.0f - t) * om) / so;
        k1 = std::sin(t * om) / so;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
        .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation, and the cap stops rounding above 1 from
    // making acos return NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Y * X * Z; angles are returned in [0, 360).
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // With X at 90 degrees up or down, Y and Z turn about the same axis, so Z is set to 0 and Y
    // takes the whole turn.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float r) {
        float d = r * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // -30 becomes 330, while a tiny negative angle that lands on about 360 becomes 0.
        return d >= 359.9999f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace Engine
