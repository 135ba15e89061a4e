/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. The translation sits in m[3][0..2], and a * b applies b first. Both
 * projections look down negative z and map the near plane to depth -1 and the far plane to 1.
 */
#include "Engine/Math/Matrix4x4.h"

#include "Engine/Math/Mathf.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
          wz = w * z;
    // Each of the first three columns is a rotated axis times its own scale, so a point is scaled,
    // then rotated, then moved. The formula assumes a unit q; another length would distort the
    // axes.
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = (2 * (xy + wz)) * s.x;
    r.m[0][2] = (2 * (xz - wy)) * s.x;
    r.m[1][0] = (2 * (xy - wz)) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = (2 * (yz + wx)) * s.y;
    r.m[2][0] = (2 * (xz + wy)) * s.z;
    r.m[2][1] = (2 * (yz - wx)) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    // With l = 0 and r = 800 the factor is 0.0025 and the offset -1, so x = 0 lands on -1 and x =
    // 800 on 1. Opposite planes must differ, or this divides by zero.
    o.m[0][0] = 2.0f / (r - l);
    o.m[1][1] = 2.0f / (t - b);
    o.m[2][2] = -2.0f / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 p;
    float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    p.m[0][0] = c / aspect;
    p.m[1][1] = c;
    // With n = 1 and f = 3 these terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3
    // / 3 = 1.
    p.m[2][2] = -(f + n) / (f - n);
    p.m[2][3] = -1.0f;
    p.m[3][2] = -(2.0f * f * n) / (f - n);
    // Clears the identity's 1, so that w is exactly -z.
    p.m[3][3] = 0.0f;
    return p;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The sums go to a separate matrix because they read both inputs to the end; m = m * m
    // therefore works.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // A w of 0 has no finite image, so such a point comes back undivided.
    if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan on a row-major copy; a singular matrix gives the identity.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c][r];
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        // Taking the largest remaining entry as pivot limits rounding error and avoids a zero
        // pivot wherever a row swap can.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-12f) return Identity();
        if (pivot != c)
            for (int k = 0; k < 8; ++k)
                std::swap(a[c][k], a[pivot][k]);
        float inv = 1.0f / a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first, because the loop below overwrites a[r][c] when k reaches c.
            float f = a[r][c];
            if (f == 0.0f) continue;
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    Matrix4x4 out;
    // The left half is now the identity and the right half the inverse, which goes back to
    // column-major order here.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[c][r] = a[r][c + 4];
    return out;
}

} // namespace Engine
