/*
 * Stores a rotation as four floats and combines rotations, where a * b turns by b first; products
 * are not normalised again, so long chains need Normalized().
 */
#pragma once

#include "Engine/Math/Vector3.h"

namespace Engine {

// Unit quaternion for rotations; Euler angles are in degrees, applied Z, then X, then Y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // This is the conjugate, which equals the inverse only at unit length.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);

    Vector3 EulerAngles() const;
    Quaternion Normalized() const;

    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        // Equals q * v * inverse(q) for a unit q, with fewer operations. For 90 degrees about Z
        // and v = (1, 0, 0), t is (0, 1.414, 0), t * w is (0, 1, 0) and the last cross product is
        // (-1, 0, 0), giving (0, 1, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The sign matters here: q and -q have a dot product of -1 and compare as different, although
    // Angle puts them 0 degrees apart.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

} // namespace Engine
