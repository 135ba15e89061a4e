#pragma once

#include "Engine/Math/Vector3.h"

#include <vector>

namespace App::Core::Service {

// A route laid out in a scene, as a new array of world points on each call.
class IRouteGenerator {
public:
    virtual ~IRouteGenerator() = default;
    virtual std::vector<Engine::Vector3> GetPoints() = 0;
};

} // namespace App::Core::Service
