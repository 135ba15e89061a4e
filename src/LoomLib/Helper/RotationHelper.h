#pragma once

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace LoomLib::Helper {

// Facing rotations for the movers and rig helpers.
class RotationHelper {
public:
    // The rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be. A
    // zero forward gives the identity; an up along forward picks another.
    static Engine::Quaternion LookRotation(Engine::Vector3 forward,
                                           Engine::Vector3 up = Engine::Vector3::Up());
    // The shortest rotation that turns direction `from` onto `to`; the identity for a zero vector.
    static Engine::Quaternion FromToRotation(Engine::Vector3 from, Engine::Vector3 to);
    // Normalised linear blend from a toward b (the shorter way), factor clamped to [0, 1].
    static Engine::Quaternion Blend(const Engine::Quaternion& a, const Engine::Quaternion& b, float t);
};

} // namespace LoomLib::Helper
