#pragma once

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Math/Vector3.h"

namespace LoomLib {

// One stored pose: local position, local Euler angles in degrees, local scale.
struct TransformData {
    Engine::Vector3 LocalPosition;
    Engine::Vector3 LocalEulerAngles;
    Engine::Vector3 LocalScales = Engine::Vector3::One();

    void Fields(Engine::FieldVisitor& visitor) {
        visitor.Field("LocalPosition", LocalPosition);
        visitor.Field("LocalEulerAngles", LocalEulerAngles);
        visitor.Field("LocalScales", LocalScales);
    }
};

} // namespace LoomLib
