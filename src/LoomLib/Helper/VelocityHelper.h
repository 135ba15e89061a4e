#pragma once

#include "Engine/Math/Vector3.h"

namespace LoomLib::Helper {

// Launch velocities under the 3D world's gravity.
class VelocityHelper {
public:
    // The velocity that covers `positionDelta` at `degree` above the horizontal.
    static Engine::Vector3 CalcInitialVelocity(float degree, Engine::Vector3 positionDelta);
    // The velocity that covers `positionDelta` in `time` seconds.
    static Engine::Vector3 CalcInitialVelocityWithTime(float time, Engine::Vector3 positionDelta);
};

} // namespace LoomLib::Helper
