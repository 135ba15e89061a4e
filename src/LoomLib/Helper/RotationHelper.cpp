/*
 * Builds quaternions that face a direction, turn one direction onto another or mix two rotations.
 * The methods keep no state, and they test for near-zero lengths before dividing by them, falling
 * back to the identity or, in Blend, to `b`.
 */
#include "LoomLib/Helper/RotationHelper.h"

#include <algorithm>
#include <cmath>

namespace LoomLib::Helper {

using Engine::Quaternion;
using Engine::Vector3;

Quaternion RotationHelper::LookRotation(Vector3 forward, Vector3 up) {
    if (forward.SqrMagnitude() < 1e-12f) return Quaternion::Identity();
    Vector3 f = forward.Normalized();
    Vector3 r = Vector3::Cross(up, f);
    // With up along forward, or zero, the cross product has no direction. World up replaces it
    // unless forward is itself nearly vertical, when world right does.
    if (r.SqrMagnitude() < 1e-12f)
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Right(), f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f of the rotation matrix to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is large enough to keep the divisor s well away from
    // zero. Facing (0, 0, -1) with the default up gives trace -1 and m11 = 1, so the third branch
    // yields (0, 1, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion RotationHelper::FromToRotation(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() < 1e-12f || to.SqrMagnitude() < 1e-12f) return Quaternion::Identity();
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis across `a`.
        Vector3 axis =
            Vector3::Cross(std::fabs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up(), a).Normalized();
        return Quaternion{axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the cosine gives the half angle once normalised: for a right angle, the axis
    // part and w both have length 1 and become 0.707, a 90 degree turn.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion RotationHelper::Blend(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation, so negating b when the dot product is negative keeps the
    // blend on the shorter arc.
    float sign = Quaternion::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    float len = std::sqrt(Quaternion::Dot(q, q));
    if (len < 1e-12f) return b;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

} // namespace LoomLib::Helper
