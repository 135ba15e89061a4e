/*
 * Stores an axis-aligned box as centre and half-size and derives its corners on demand. Growing
 * the box goes the other way: Encapsulate widens the current corners per axis and hands them to
 * SetMinMax, which turns them back into centre and half-size. Sizes are kept as given, so a
 * negative one puts Min above Max and makes Contains false.
 */
#pragma once

#include "Engine/Math/Vector3.h"

#include <algorithm>

namespace Engine {

// Axis-aligned box held as centre and half-size. A default box is a point at the origin.
class Bounds {
public:
    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : _center(center), _extents(size * 0.5f) {}

    constexpr Vector3 Center() const { return _center; }
    constexpr void SetCenter(Vector3 center) { _center = center; }
    constexpr Vector3 Extents() const { return _extents; }
    constexpr void SetExtents(Vector3 extents) { _extents = extents; }
    constexpr Vector3 Size() const { return _extents * 2.0f; }
    constexpr void SetSize(Vector3 size) { _extents = size * 0.5f; }
    constexpr Vector3 Min() const { return _center - _extents; }
    constexpr Vector3 Max() const { return _center + _extents; }

    // Expects min <= max on each axis and does not reorder them. The extents come first because
    // the centre is built from them: 2 and 6 give extents 2 and centre 4.
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        _extents = (max - min) * 0.5f;
        _center = min + _extents;
    }

    // Points on the faces are inside.
    constexpr bool Contains(Vector3 point) const {
        Vector3 lo = Min();
        Vector3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }

    // A default box already contains the origin and keeps it while growing; to bound a set of
    // points, start from a box placed at the first of them.
    void Encapsulate(Vector3 point) { SetMinMax(ComponentMin(Min(), point), ComponentMax(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(ComponentMin(Min(), other.Min()), ComponentMax(Max(), other.Max()));
    }

    constexpr bool operator==(const Bounds& o) const {
        return _center == o._center && _extents == o._extents;
    }
    constexpr bool operator!=(const Bounds& o) const { return !(*this == o); }

private:
    static Vector3 ComponentMin(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 ComponentMax(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }

    Vector3 _center;
    Vector3 _extents;
};

} // namespace Engine
