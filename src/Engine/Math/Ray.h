#pragma once

#include "Engine/Math/Vector3.h"

namespace Engine {

// A half-line from an origin. The direction is kept normalised, so distances along it are in world
// units.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(Normalise(direction_)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static Vector3 Normalise(Vector3 d) {
        float m = d.Magnitude();
        return m > 1e-12f ? d / m : Vector3::Zero();
    }
};

} // namespace Engine
