/*
 * Defines the transform matrix; it starts as the identity, so the builders fill in only the
 * entries that differ from it.
 */
#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// Column-major 4×4 matrix: m[column][row]; points are column vectors.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::Identity(), Vector3::One()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::Zero(), Quaternion::Identity(), s); }
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

    // Takes row before column and swaps them for the storage: Get(0, 3) reads m[3][0], the x
    // translation.
    float Get(int row, int column) const { return m[column][row]; }
    void Set(int row, int column, float v) { m[column][row] = v; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;    // with the perspective divide
    // Ignores the bottom row, so it matches MultiplyPoint only while that row is 0, 0, 0, 1.
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine only
    // Leaves the translation out but keeps the scale, so a unit direction may come back longer or
    // shorter.
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
};

} // namespace Engine
