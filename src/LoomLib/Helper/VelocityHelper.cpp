/*
 * Solves d = v * t + g * t * t / 2 for the launch velocity, from a flight time or a launch angle.
 */
#include "LoomLib/Helper/VelocityHelper.h"

#include "Engine/Physics/Physics.h"

#include <cmath>

namespace LoomLib::Helper {

using Engine::Vector3;

Vector3 VelocityHelper::CalcInitialVelocityWithTime(float time, Vector3 d) {
    const float g = Engine::Physics::Gravity().y;
    // `time` must not be 0. With g = -10, covering (4, 0, 0) in 2 seconds needs (2, 10, 0).
    return {d.x / time, d.y / time - 0.5f * g * time, d.z / time};
}

Vector3 VelocityHelper::CalcInitialVelocity(float degree, Vector3 d) {
    const float g = Engine::Physics::Gravity().y;
    const float theta = degree * 0.017453292f;
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    // h / cot(theta) is the height a straight line would reach; t is the time gravity takes to
    // pull that down to d.y.
    const float t = std::sqrt(std::fabs((d.y - h / (std::cos(theta) / std::sin(theta))) * 2.0f / g));
    return {d.x / t, d.y / t - 0.5f * g * t, d.z / t};
}

} // namespace LoomLib::Helper
