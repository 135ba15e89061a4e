#pragma once

#include "App/Core/Service/IRouteGenerator.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Core::Service {

// The route of the hand-placed markers of the PathGenerator on the same object.
class RouteGenerator final : public Engine::Behaviour, public IRouteGenerator {
public:
    std::vector<Engine::Vector3> GetPoints() override;
};

} // namespace App::Core::Service
