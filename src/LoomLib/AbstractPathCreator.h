#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"

#include <vector>

namespace LoomLib {

// Something in the scene that yields a route. Each call builds a new array.
class AbstractPathCreator : public Engine::Behaviour {
public:
    virtual std::vector<Engine::Vector3> GetPath() = 0;
};

} // namespace LoomLib
